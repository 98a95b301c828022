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

#endif  // TABULON_UI_WIN32_RESOURCE_IDS_H_
