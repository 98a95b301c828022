// The fonts behind the folder and item styles.
#ifndef TABULON_OUTPUT_TEXT_STYLES_H_
#define TABULON_OUTPUT_TEXT_STYLES_H_

#include <cstdint>

#include "platform/rich_text.h"
#include "state/contexts.h"
#include "state/font_state.h"

namespace tabulon {

void InitTextStyles(const StyleContext& ctx);
void ApplyFontChoice(const StyleContext& ctx, FontChoice& choice,
                     CHARFORMAT& style);

}  // namespace tabulon

#endif  // TABULON_OUTPUT_TEXT_STYLES_H_
