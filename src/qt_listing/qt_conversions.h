// The logic's values in Qt's terms: UTF-8 bytes and COLORREF colours.
#ifndef TABULON_QT_LISTING_QT_CONVERSIONS_H_
#define TABULON_QT_LISTING_QT_CONVERSIONS_H_

#include <QColor>
#include <QString>
#include <string_view>

#include "platform/rich_text.h"

namespace tabulon::ui {

inline QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline QColor FromColorRef(COLORREF color) {
  return QColor(static_cast<int>(color & 0xFF),
                static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}

inline COLORREF ToColorRef(const QColor& color) {
  return static_cast<COLORREF>(color.red()) |
         (static_cast<COLORREF>(color.green()) << 8) |
         (static_cast<COLORREF>(color.blue()) << 16);
}

}  // namespace tabulon::ui

#endif  // TABULON_QT_LISTING_QT_CONVERSIONS_H_
