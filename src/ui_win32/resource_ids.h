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
// File > Find..., which the Qt window has as an action without a number.
#define IDM_FIND 1601
#define IDD_CATALOG_NAME 1602
#define IDC_CATALOG_NAME 1603
#define IDC_CATALOG_DETAILS 1604
#define IDD_FIND 1610
#define IDC_FIND_PATTERN 1611
#define IDC_FIND_KINDS 1612
#define IDC_FIND_CATALOGS 1613
#define IDC_FIND_GO 1  // IDOK: Enter finds
#define IDC_FIND_STOP 1614
#define IDC_FIND_RESULTS 1615
#define IDC_FIND_STATUS 1616

#endif  // TABULON_UI_WIN32_RESOURCE_IDS_H_
