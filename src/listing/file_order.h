// The order of a folder's files by a detail: the listing and the data
// formats show them so.
#ifndef TABULON_LISTING_FILE_ORDER_H_
#define TABULON_LISTING_FILE_ORDER_H_

#include <cstddef>
#include <string>
#include <vector>

#include "details/file_details.h"
#include "state/detail_options.h"

namespace tabulon {

// The positions of a folder's files in the order `sort` asks for. The
// files come in name order and ties keep it; a file that lacks the key's
// detail (no tag, unreadable) comes after those that have it, either way.
std::vector<std::size_t> SortedOrder(const std::vector<std::string>& names,
                                     const std::vector<FileDetails>& details,
                                     FileSort sort);

}  // namespace tabulon

#endif  // TABULON_LISTING_FILE_ORDER_H_
