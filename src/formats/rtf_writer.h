// Our own RTF writer for the listing: a font table, a colour table and one
// RTF paragraph per paragraph of the document, every run with its face,
// size, effects and colour.
#ifndef TABULON_FORMATS_RTF_WRITER_H_
#define TABULON_FORMATS_RTF_WRITER_H_

#include <functional>
#include <string>
#include <string_view>

#include "platform/rich_text.h"

namespace tabulon {

// The whole document as RTF, in 7-bit ASCII: one group per run, text
// outside ASCII as \uN with a fallback, bytes that are not UTF-8 as \'hh,
// markup characters escaped.
// With a paper ("a4" or "letter") its size too, \paperw and \paperh;
// without, none, and the reader takes its own.
std::string WriteRtf(const RichDocument& document, std::string_view paper = {});

// The same bytes, made a paragraph at a time from `source` and handed to
// `sink` in pieces of about a megabyte, so that a listing of a million
// lines costs no copy of itself; false once the sink refuses a piece.
using RtfSink = std::function<bool(std::string_view)>;
bool StreamRtf(const RichText& source, const RtfSink& sink,
               std::string_view paper = {});

// Text escaped for an RTF text destination; `ansi_fallback` chooses
// Windows-1252 fallback characters over '?' for the \uN forms.
std::string EscapeRtfText(std::string_view text, bool ansi_fallback);

}  // namespace tabulon

#endif  // TABULON_FORMATS_RTF_WRITER_H_
