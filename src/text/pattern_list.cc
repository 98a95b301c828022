#include "text/pattern_list.h"

#include "text/messages.h"

namespace tabulon {
namespace {

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

}  // namespace

PatternList SplitPatternList(std::string_view list) {
  PatternList result;
  if (Trimmed(list).empty()) return result;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = list.find(kPatternSeparator, start);
    const std::string_view part = Trimmed(list.substr(
        start,
        end == std::string_view::npos ? std::string_view::npos : end - start));
    if (part.empty()) {
      result.wildcards.clear();
      result.error = Fill(Tr("%s has an empty pattern: put a wildcard between "
                             "each two ';' and none at the ends"),
                          {Quoted(list)});
      return result;
    }
    if (part.size() > kWildcardLimit) {
      result.wildcards.clear();
      result.error =
          Fill(Tr("the pattern %s... is longer than %s characters"),
               {Quoted(part.substr(0, 20)), std::to_string(kWildcardLimit)});
      return result;
    }
    result.wildcards.emplace_back(part);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return result;
}

std::string JoinPatternLists(const std::vector<std::string>& lists) {
  std::string joined;
  for (const std::string& list : lists) {
    if (Trimmed(list).empty()) continue;
    if (!joined.empty()) joined += kPatternSeparator;
    joined += list;
  }
  return joined;
}

}  // namespace tabulon
