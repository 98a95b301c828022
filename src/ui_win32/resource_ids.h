// Resource numbers of the program's resource script; included by it too,
// so nothing here but #define.
#ifndef TABULON_UI_WIN32_RESOURCE_IDS_H_
#define TABULON_UI_WIN32_RESOURCE_IDS_H_

#define IDR_MAIN_MENU 10000
#define IDR_NODE_MENU 20000
#define IDD_OPTIONS 1001
#define IDB_TREE_STRIP 4006
#define IDB_MENU_FIRST 3000
#define IDI_PROGRAM 4010

// Beyond the original resources.
#define IDD_PAGE_SETUP 1101
#define IDC_COLUMNS 1102
#define IDC_HEADING 1103
#define IDC_TITLE 1104
#define IDC_PAGE_NUMBERS 1105
#define IDC_TITLE_DEFAULT 1106
#define IDC_PAPER 1107
#define IDD_PREVIEW 1201
#define IDC_PREVIOUS 1202
#define IDC_NEXT 1203
#define IDC_PRINT 1204
#define IDC_PAGE_OF 1205
#define IDC_PAGE_VIEW 1206
#define IDD_PROGRESS 1301
#define IDC_PROGRESS_WHAT 1302
#define IDC_PROGRESS_COUNT 1303
#define IDC_PROGRESS_FOLDER 1304
#define IDR_ACCELERATORS 1401
// The accelerator of Print, whose command number 0 an accelerator cannot
// carry.
#define IDA_PRINT 1402

#endif  // TABULON_UI_WIN32_RESOURCE_IDS_H_
