#pragma once
// The numbers of the program's commands and dialogs. The menus, the toolbar,
// the work-flow pane, the closing notices of the dialogs and the commands that
// end themselves all speak these numbers, as the users' files and habits do.

enum CommandId : unsigned {
    // File
    ID_FILE_NEW = 57600,
    ID_FILE_CLOSE = 57602,
    ID_FILE_PRINT_SETUP = 57606,
    ID_FILE_PRINT = 57607,          // the view's print: print dialog, then print
    ID_FILE_PRINT_DIRECT = 57608,   // the view's print without a dialog
    ID_FILE_PRINT_PREVIEW = 57609,  // the view's own preview
    ID_FILE_MRU_FIRST = 57616,
    ID_FILE_MRU_LAST = 57631,
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    ID_FILE_SAVE_AS = 32776,
    ID_FILE_OPEN = 32778,
    ID_ADD_CASE = 32783,
    ID_SAVE_CAD = 32785,
    ID_FILE_SAVE = 32786,
    ID_READ_CAD = 32787,
    ID_OUTPUT_QUANTITY = 32793,
    ID_OUTPUT_PILE_CSV = 32795,
    ID_PRINT_PREVIEW = 32801,
    ID_PRINT = 32802,
    ID_CASE_COPY = 32806,
    ID_IMPORT_CSV = 32809,

    // Edit
    ID_INPUT_SHAPE = 32773,
    ID_SITE_INFO = 32774,
    ID_SET_STRATUM = 32779,
    ID_SET_PLACEMENT = 32781,
    ID_ADJUST_JOINT = 32782,
    ID_SET_SCAFFOLD = 32788,
    ID_CHECK = 32800,

    // View
    ID_RESET_ZOOM = 32772,
    ID_SHOW_SCAFFOLD = 32789,
    ID_SHOW_SAKUKOU_DIM = 32790,
    ID_TABLE_SETTING = 32792,
    ID_DISPLAY_SETTING = 32807,
    ID_VIEW_TOOLBAR = 59392,
    ID_VIEW_STATUS_BAR = 59393,

    // Settings and help
    ID_LINK_SETTING = 32798,
    ID_CHECK_UPDATE = 32796,
    ID_HELP_MANUAL = 32803,
    ID_HELP_SUPPORT = 32804,
    ID_HELP_WEB_SERVICE = 32805,

    // The print preview's close
    ID_PREVIEW_CLOSE = 0xE300,
};

inline constexpr int RECENT_FILE_COUNT = 10;

enum DialogId : int {
    IDD_ABOUT = 100,
    IDD_SITE_SETTING = 310,
    IDD_INPUT_SHAPES = 311,
    IDD_SET_STRATUM = 317,
    IDD_PLACEMENT = 320,
    IDD_EDIT_JOINT = 323,
    IDD_SCAFFOLD = 337,
    IDD_CAD_EXPORT = 340,
    IDD_APP_PATH_SETTING = 353,
    IDD_CHECK_COMMAND = 355,
    IDD_CASE_COPY = 362,
};
