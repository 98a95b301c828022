// The Win32 headers for this layer. The ports reuse the names of the Win32
// calls and constants they stand for, which <windows.h> defines as macros;
// those macros are removed here, so the ports' names stay usable in any
// order of includes. The ports' constants have the Win32 values.
#ifndef TABULON_UI_WIN32_WINDOWS_API_H_
#define TABULON_UI_WIN32_WINDOWS_API_H_

// clang-format off
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <richedit.h>
#include <shellapi.h>
#include <shlobj.h>
// clang-format on

// Types and calls the ports declare under the same names.
#undef CHARFORMAT
#undef LOGFONT
#undef CHOOSEFONT
#undef ChooseFont
#undef GetSaveFileName
#undef PrintDlg
#undef PageSetupDlg
#undef DialogBox
#undef StartDoc
#undef DrawText
#undef GetDriveType
#undef SetCurrentDirectory

// Constants the ports define with the same values.
#undef BST_UNCHECKED
#undef BST_CHECKED
#undef BN_CLICKED
#undef CBN_SELCHANGE
#undef CBN_EDITCHANGE
#undef CB_ERR
#undef VK_RETURN
#undef VK_ESCAPE
#undef FW_NORMAL
#undef FW_BOLD
#undef HORZRES
#undef VERTRES
#undef LOGPIXELSX
#undef LOGPIXELSY
#undef CFM_BOLD
#undef CFM_ITALIC
#undef CFM_UNDERLINE
#undef CFM_STRIKEOUT
#undef CFM_CHARSET
#undef CFM_OFFSET
#undef CFM_FACE
#undef CFM_COLOR
#undef CFM_SIZE
#undef CFE_BOLD
#undef CFE_ITALIC
#undef CFE_UNDERLINE
#undef CFE_STRIKEOUT
#undef DRIVE_UNKNOWN
#undef DRIVE_NO_ROOT_DIR
#undef DRIVE_REMOVABLE
#undef DRIVE_FIXED
#undef DRIVE_REMOTE
#undef DRIVE_CDROM
#undef DRIVE_RAMDISK

#endif  // TABULON_UI_WIN32_WINDOWS_API_H_
