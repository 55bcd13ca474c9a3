// The routing of every command id that a dispatcher knows: one row per id, in id order.
// Columns: id, dispatcher, owning subsystem, case, the case's two constants (a code, a kind or a
// switch of the owner's handler; 0 when none); the comment names the statement, else the menu path.
#include "dispatch/internal/cmd_tables.h"

namespace cmd_tables {

// clang-format off
const CmdRoute kCommandRoutes[kCommandRouteCount] = {
    {1,    kCmdImmediate,   8,  kCaseHandler, 0,     0},  // (no statement)
    {2,    kCmdImmediate,   8,  kCaseHandler, 0,     0},  // (no statement)
    {7,    kCmdImmediate,   8,  kCaseHandler, 0,     0},  // (no statement)
    {100,  kCmdImmediate,   3,  kCaseHandler, 0,     0},  // CAM|File|New
    {101,  kCmdImmediate,   3,  kCaseHandler, 0,     0},  // CAM|File|Open
    {102,  kCmdImmediate,   3,  kCaseHandler, 0,     0},  // CAM|File|Save
    {103,  kCmdImmediate,   3,  kCaseHandler, 0,     0},  // CAM|File|Save As
    {104,  kCmdInteractive, 3,  kCaseHandler, 0,     0},  // CAM|File|Merge
    {105,  kCmdImmediate,   8,  kCaseHandler, 0,     0},  // Part|File|Save Part
    {106,  kCmdImmediate,   8,  kCaseHandler, 0,     0},  // Cap|File|Save Cap
    {107,  kCmdImmediate,   8,  kCaseHandler, 0,     0},  // Part|File|Save Part As
    {108,  kCmdImmediate,   8,  kCaseHandler, 0,     0},  // Cap|File|Save Cap As
    {109,  kCmdImmediate,   8,  kCaseHandler, 0,     0},  // Symbol|File|Save Symbol
    {110,  kCmdImmediate,   8,  kCaseHandler, 0,     0},  // Symbol|File|Save Symbol As
    {111,  kCmdInteractive, 6,  kCaseHandler, 0,     0},  // CAM|File|Import|AutoImport
    {112,  kCmdInteractive, 6,  kCaseHandler, 0,     0},  // CAM|File|Import|Gerber Data
    {113,  kCmdImmediate,   6,  kCaseHandler, 0,     0},  // CAM|File|Import|Drill Data
    {114,  kCmdImmediate,   6,  kCaseHandler, 0,     0},  // CAM|File|Import|Mill Data
    {117,  kCmdImmediate,   3,  kCaseHandler, 0,     0},  // (no statement)
    {118,  kCmdImmediate,   8,  kCaseHandler, 0,     0},  // refresh_symbols@
    {120,  kCmdInteractive, 6,  kCaseHandler, 0,     0},  // CAM|File|Import|HPGL
    {121,  kCmdInteractive, 6,  kCaseHandler, 0,     0},  // CAM|File|Import|HPGL2
    {122,  kCmdImmediate,   19, kCaseHandler, 0,     0},  // CAM|File|Import|IPC-D350
    {124,  kCmdImmediate,   19, kCaseHandler, 0,     0},  // CAM|File|Import|Ostrel dsn
    {125,  kCmdImmediate,   1,  kCaseHandler, 0,     0},  // CAM|File|Import|Netlist
    {126,  kCmdImmediate,   2,  kCaseHandler, 0,     0},  // CAM|File|Import|Aperture Table
    {127,  kCmdImmediate,   2,  kCaseHandler, 0,     0},  // CAM|File|Import|Edit Aper Conv
    {128,  kCmdImmediate,   19, kCaseHandler, 0,     0},  // CAM|File|Import|DXF
    {129,  kCmdImmediate,   19, kCaseHandler, 0,     0},  // CAM|File|Import|Append DXF
    {130,  kCmdImmediate,   6,  kCaseHandler, 0,     0},  // CAM|File|Export|Gerber Data
    {136,  kCmdImmediate,   6,  kCaseHandler, 0,     0},  // CAM|File|Export|Composites
    {137,  kCmdImmediate,   6,  kCaseHandler, 0,     0},  // CAM|File|Export|Drill Data
    {138,  kCmdImmediate,   6,  kCaseHandler, 0,     0},  // CAM|File|Export|Mill Data
    {139,  kCmdImmediate,   5,  kCaseHandler, 0,     0},  // CAM|File|Export|Trazel v6.0 Database
    {141,  kCmdImmediate,   19, kCaseHandler, 0,     0},  // CAM|File|Export|IPC-D350
    {143,  kCmdImmediate,   1,  kCaseHandler, 0,     0},  // CAM|File|Export|Netlist
    {144,  kCmdImmediate,   2,  kCaseHandler, 0,     0},  // CAM|File|Export|Aperture Table
    {145,  kCmdImmediate,   19, kCaseHandler, 0,     0},  // CAM|File|Export|DXF
    {146,  kCmdImmediate,   19, kCaseHandler, 0,     0},  // CAM|File|Import|CAD Data
    {147,  kCmdImmediate,   19, kCaseHandler, 0,     0},  // CAM|File|Export|CAD Data
    {150,  kCmdImmediate,   24, kCaseHandler, 0,     0},  // file_print@
    {151,  kCmdImmediate,   3,  kCaseHandler, 0,     0},  // CAM|File|Exit
    {152,  kCmdImmediate,   24, kCaseHandler, 0,     0},  // file_print@
    {153,  kCmdImmediate,   24, kCaseHandler, 0,     0},  // file_print@
    {154,  kCmdImmediate,   24, kCaseHandler, 0,     0},  // file_print@
    {155,  kCmdImmediate,   24, kCaseHandler, 0,     0},  // print_setup@
    {156,  kCmdImmediate,   24, kCaseHandler, 0,     0},  // print_plot@
    {161,  kCmdImmediate,   3,  kCaseHandler, 0,     0},  // CAM|File|Setup|Preferences
    {163,  kCmdImmediate,   3,  kCaseHandler, 0,     0},  // CAM|File|Setup|Paths
    {164,  kCmdImmediate,   3,  kCaseHandler, 0,     0},  // CAM|File|Setup|File Extensions
    {165,  kCmdImmediate,   3,  kCaseHandler, 0,     0},  // file_setup_save@
    {166,  kCmdImmediate,   4,  kCaseHandler, 0,     0},  // CAM|File|Setup|Colors
    {167,  kCmdImmediate,   6,  kCaseHandler, 0,     0},  // Panel|File|Setup|Film Box
    {168,  kCmdImmediate,   6,  kCaseHandler, 0,     0},  // CAM|File|Setup|Photoplotter
    {169,  kCmdImmediate,   6,  kCaseHandler, 0,     0},  // CAM|File|Setup|Mill Machine
    {170,  kCmdImmediate,   6,  kCaseHandler, 0,     0},  // CAM|File|Setup|Drill Machine
    {176,  kCmdImmediate,   8,  kCaseHandler, 0,     0},  // Symbol|File|Print All Symbols
    {177,  kCmdImmediate,   8,  kCaseHandler, 0,     0},  // Part|File|Print All Parts
    {178,  kCmdImmediate,   8,  kCaseHandler, 0,     0},  // Cap|File|Print All Caps
    {179,  kCmdImmediate,   8,  kCaseHandler, 0,     0},  // IDM_LIBITEM_PRINT
    {180,  kCmdImmediate,   8,  kCaseHandler, 0,     0},  // Part|File|New
    {181,  kCmdImmediate,   8,  kCaseHandler, 0,     0},  // Part|File|Open
    {182,  kCmdImmediate,   8,  kCaseHandler, 0,     0},  // IDM_LIBITEM_SAVE
    {183,  kCmdImmediate,   8,  kCaseHandler, 0,     0},  // IDM_LIBITEM_SAVEAS
    {186,  kCmdImmediate,   8,  kCaseHandler, 0,     0},  // (no statement)
    {187,  kCmdImmediate,   8,  kCaseHandler, 0,     0},  // Part|File|Save Lib As
    {188,  kCmdImmediate,   19, kCaseHandler, 0,     0},  // Cap|File|Import|Ostrel Lib
    {189,  kCmdImmediate,   3,  kCaseNothing, 0,     0},  // (no statement)
    {190,  kCmdImmediate,   21, kCaseHandler, 0,     0},  // CAM|File|Import|ODB++
    {191,  kCmdImmediate,   21, kCaseHandler, 0,     0},  // CAM|File|Import|ODB++
    {192,  kCmdImmediate,   21, kCaseHandler, 0,     0},  // CAM|File|Export|ODB++
    {193,  kCmdImmediate,   21, kCaseHandler, 0,     0},  // CAM|File|Export|ODB++
    {194,  kCmdImmediate,   21, kCaseHandler, 0,     0},  // CAM|File|Export|ODB++
    {196,  kCmdImmediate,   5,  kCaseHandler, 0,     0},  // Panel|File|Export|Trazel v6.0 Database
    {200,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // add_wire@
    {202,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // add_via@
    {203,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // add_component@
    {205,  kCmdInteractive, 8,  kCaseHandler, 0,     0},  // add_text@
    {208,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // CAM|Add|Polygon
    {210,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // add_flash@
    {211,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // add_line@
    {212,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // add_rectangle@
    {213,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // add_circle@
    {214,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // add_circle3pts@
    {215,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // add_arc@
    {216,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // add_arc3pts@
    {217,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // add_arctang@
    {218,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // add_gr_poly@
    {219,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // add_padstack@
    {220,  kCmdInteractive, 7,  kCaseHandler, 9,     0},  // vertex_move@
    {221,  kCmdInteractive, 7,  kCaseHandler, 10,    0},  // vertex_add@
    {222,  kCmdInteractive, 7,  kCaseHandler, 11,    0},  // vertex_delete@
    {223,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // add_polyvoid@
    {224,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // add_polyvoid_cir@
    {226,  kCmdInteractive, 7,  kCaseHandler, 12,    0},  // segment_delete@
    {227,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // add_comp@
    {228,  kCmdInteractive, 8,  kCaseHandler, 0,     0},  // add_variable_text@
    {229,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // add_drill_sequence@
    {230,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // add_symbol_drill@
    {231,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // add_symbol_border@
    {250,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // add_pin@
    {251,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // add_refdes@
    {252,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // add_name@
    {253,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // add_anchor@
    {255,  kCmdInteractive, 7,  kCaseHandler, 2,     0},  // add_millorg@
    {256,  kCmdInteractive, 7,  kCaseHandler, 3,     0},  // add_drillorg@
    {258,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // add_filledellipse@
    {259,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // add_polygon@
    {265,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // add_symbol@
    {266,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // add_step_image@
    {267,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // add_border@
    {300,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // undo@
    {301,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // redo@
    {302,  kCmdInteractive, 7,  kCaseHandler, 2,     0},  // edit_move@
    {303,  kCmdInteractive, 7,  kCaseHandler, 3,     0},  // edit_copy@
    {304,  kCmdInteractive, 7,  kCaseHandler, 3,     0},  // IDM_EDIT_COPY_MULT
    {305,  kCmdInteractive, 7,  kCaseHandler, 3,     0},  // IDM_EDIT_COPY_TOLYR
    {306,  kCmdInteractive, 7,  kCaseHandler, 4,     0},  // edit_delete@
    {307,  kCmdInteractive, 7,  kCaseHandler, 5,     0},  // edit_rotate@
    {308,  kCmdInteractive, 7,  kCaseHandler, 6,     0},  // edit_mirh@
    {309,  kCmdInteractive, 7,  kCaseHandler, 7,     0},  // edit_mirv@
    {310,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // change_refdes@
    {311,  kCmdInteractive, 7,  kCaseHandler, 1,     0},  // change_devname@
    {312,  kCmdInteractive, 7,  kCaseHandler, 2,     0},  // change_netname@
    {313,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // change_via@
    {314,  kCmdInteractive, 1,  kCaseHandler, 0,     0},  // edit_pin@
    {315,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // change_dcode@
    {317,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // change_layer_destination@
    {318,  kCmdInteractive, 8,  kCaseHandler, 0,     0},  // Symbol|Edit|Change|Symbol Type
    {320,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // change_sector@
    {321,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // edit_chg_orgn@
    {322,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // edit_chg_grdorgn@
    {323,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // CAM|Edit|Change|Origin|Datum Coordinate
    {324,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // layer_align@
    {325,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // CAM|Edit|Layers|Remove
    {326,  kCmdImmediate,   8,  kCaseHandler, 0,     0},  // CAM|Edit|Layers|Reorder
    {327,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // CAM|Edit|Layers|Scale
    {328,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // change_text@
    {329,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // change_text_style@
    {330,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // change_text_contents@
    {331,  kCmdInteractive, 7,  kCaseHandler, 1,     0},  // Cap|Edit|Change|Width
    {332,  kCmdInteractive, 7,  kCaseHandler, 3,     0},  // Cap|Edit|Change|Polarity
    {333,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // edit_explode@
    {334,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // explode_custom@
    {335,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // explode_net@
    {336,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // explode_padstack@
    {337,  kCmdImmediate,   7,  kCaseHandler, 0,     0},  // explode_panel@
    {338,  kCmdInteractive, 1,  kCaseHandler, 0,     0},  // explode_part@
    {339,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // explode_vector_polygon@
    {340,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // explode_text@
    {341,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // join_segs@
    {342,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // break_vertex@
    {343,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // change_text_font@
    {344,  kCmdInteractive, 1,  kCaseHandler, 0,     0},  // explode_part@
    {345,  kCmdImmediate,   7,  kCaseHandler, 0,     0},  // CAM|Edit|Layers|Snap Pad To Pad
    {346,  kCmdImmediate,   7,  kCaseHandler, 0,     0},  // CAM|Edit|Layers|Snap Pad To Drill
    {347,  kCmdImmediate,   7,  kCaseHandler, 0,     0},  // CAM|Edit|Layers|Snap Drill To Pad
    {348,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // change_partpins@
    {349,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // change_variable_text@
    {350,  kCmdImmediate,   7,  kCaseHandler, 0,     0},  // edit_group@
    {351,  kCmdImmediate,   7,  kCaseHandler, 0,     0},  // edit_multiple@
    {352,  kCmdImmediate,   7,  kCaseHandler, 0,     0},  // edit_cross@
    {353,  kCmdImmediate,   7,  kCaseHandler, 0,     0},  // edit_outside@
    {354,  kCmdImmediate,   7,  kCaseHandler, 0,     0},  // edit_inside@
    {355,  kCmdImmediate,   7,  kCaseHandler, 0,     0},  // edit_vertex@
    {357,  kCmdImmediate,   3,  kCaseHandler, 0,     0},  // change_drill@
    {358,  kCmdImmediate,   4,  kCaseHandler, 0,     0},  // CAM|Edit|Layers|Add Layers
    {360,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // edit_trimline@
    {361,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // edit_trimcircle@
    {362,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // edit_trimarc@
    {363,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // edit_trimarc3pt@
    {364,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // edit_trimarc2pt@
    {378,  kCmdImmediate,   7,  kCaseHandler, 0,     0},  // edit_cap_convert_to_polygons@
    {379,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // segments_to_arcs@
    {380,  kCmdInteractive, 1,  kCaseHandler, 1,     0},  // edit_attributes_component@
    {381,  kCmdInteractive, 1,  kCaseHandler, 2,     0},  // edit_attributes_net@
    {383,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // edit_change_drill_seq@
    {384,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // edit_change_symbol_drill@
    {385,  kCmdImmediate,   23, kCaseHandler, 5,     0},  // edit_panel_attributes@
    {387,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // explode_symbol@
    {388,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // explode_flattenpanel@
    {389,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // edit_spin_image@
    {400,  kCmdImmediate,   3,  kCaseHandler, 0,     0},  // view_redraw@
    {401,  kCmdInteractive, 3,  kCaseHandler, 0,     0},  // view_zoomin@
    {402,  kCmdInteractive, 3,  kCaseHandler, 0,     0},  // view_zoomout@
    {403,  kCmdInteractive, 3,  kCaseHandler, 0,     0},  // view_pan@
    {404,  kCmdInteractive, 3,  kCaseHandler, 0,     0},  // view_window@
    {405,  kCmdImmediate,   3,  kCaseHandler, 0,     0},  // view_all@
    {406,  kCmdImmediate,   3,  kCaseHandler, 0,     0},  // view_detail@
    {407,  kCmdImmediate,   4,  kCaseHandler, 1,     0},  // view_panoramic@
    {408,  kCmdImmediate,   3,  kCaseHandler, 0,     0},  // view_composite@
    {409,  kCmdImmediate,   3,  kCaseHandler, 1,     0},  // view_toolbar@
    {410,  kCmdImmediate,   3,  kCaseHandler, 1,     0},  // view_statbar@
    {411,  kCmdImmediate,   3,  kCaseHandler, 0,     0},  // view_filmbox@
    {412,  kCmdImmediate,   12, kCaseHandler, 0,     0},  // view_drc@
    {413,  kCmdImmediate,   4,  kCaseHandler, 1,     0},  // view_lyrbar@
    {414,  kCmdImmediate,   3,  kCaseHandler, 0,     0},  // view_previous@
    {415,  kCmdImmediate,   3,  kCaseHandler, 0,     0},  // view_close@
    {416,  kCmdImmediate,   3,  kCaseHandler, 0,     0},  // view_groffon@
    {417,  kCmdImmediate,   3,  kCaseHandler, 0,     0},  // view_toolbarhelp@
    {418,  kCmdImmediate,   3,  kCaseHandler, 0,     0},  // CAM|View|Back Side
    {430,  kCmdImmediate,   3,  kCaseHandler, 0,     0},  // CAM|View|Rotate|0 Degrees
    {431,  kCmdImmediate,   3,  kCaseHandler, 90,    0},  // CAM|View|Rotate|90 Degrees
    {432,  kCmdImmediate,   3,  kCaseHandler, 180,   0},  // CAM|View|Rotate|180 Degrees
    {433,  kCmdImmediate,   3,  kCaseHandler, 270,   0},  // CAM|View|Rotate|270 Degrees
    {440,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // add_line@
    {441,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // add_rectangle@
    {442,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // add_circle@
    {443,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // add_circle3pts@
    {444,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // add_arc@
    {445,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // add_arc3pts@
    {446,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // add_arctang@
    {447,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // add_gr_poly@
    {497,  kCmdInteractive, 24, kCaseHandler, 52,    0},  // query_symbol_drill@
    {498,  kCmdInteractive, 24, kCaseHandler, 51,    0},  // query_drill_seq@
    {499,  kCmdInteractive, 24, kCaseHandler, 41,    0},  // query_stiffener@
    {500,  kCmdInteractive, 24, kCaseHandler, 4,     0},  // query_part@
    {501,  kCmdInteractive, 24, kCaseHandler, 5,     0},  // query_net@
    {502,  kCmdInteractive, 24, kCaseHandler, 7,     0},  // query_via@
    {503,  kCmdInteractive, 24, kCaseHandler, 2,     0},  // query_pin@
    {504,  kCmdInteractive, 24, kCaseHandler, 1,     0},  // query_dcode@
    {505,  kCmdInteractive, 24, kCaseHandler, 0,     0},  // query_all@
    {506,  kCmdInteractive, 24, kCaseHandler, 18,    0},  // CAM|Info|Query|DRC
    {507,  kCmdInteractive, 24, kCaseHandler, 37,    0},  // query_testpt@
    {508,  kCmdInteractive, 24, kCaseHandler, 39,    0},  // query_tfpin@
    {509,  kCmdInteractive, 24, kCaseHandler, 0,     0},  // query_all@
    {510,  kCmdInteractive, 4,  kCaseHandler, 4,     0},  // find_part@
    {511,  kCmdInteractive, 4,  kCaseHandler, 5,     0},  // find_net@
    {512,  kCmdInteractive, 4,  kCaseHandler, 3,     0},  // find_via@
    {513,  kCmdInteractive, 4,  kCaseHandler, 2,     0},  // find_pin@
    {514,  kCmdInteractive, 4,  kCaseHandler, 1,     0},  // find_dcode@
    {515,  kCmdImmediate,   12, kCaseHandler, 0,     0},  // find_drc@
    {516,  kCmdImmediate,   12, kCaseHandler, 0,     0},  // CAM|Info|Find|Acid Traps
    {517,  kCmdImmediate,   12, kCaseHandler, 1,     0},  // CAM|Info|Find|Slivers
    {518,  kCmdImmediate,   12, kCaseHandler, 2,     0},  // CAM|Info|Find|Bridges
    {519,  kCmdImmediate,   12, kCaseHandler, 3,     0},  // CAM|Info|Find|Layer Compare Errors
    {520,  kCmdImmediate,   12, kCaseHandler, 4,     0},  // CAM|Info|Find|Starved Thermals
    {521,  kCmdImmediate,   12, kCaseHandler, 9,     0},  // CAM|Info|Find|Part to Part
    {522,  kCmdImmediate,   12, kCaseHandler, 7,     0},  // CAM|Info|Find|Silk to Solder
    {523,  kCmdImmediate,   12, kCaseHandler, 8,     0},  // CAM|Info|Find|Solder to Trace
    {524,  kCmdImmediate,   12, kCaseHandler, 10,    0},  // CAM|Info|Find|Pin Holes
    {530,  kCmdInteractive, 4,  kCaseHandler, 0,     0},  // info_measure_pt@
    {531,  kCmdInteractive, 4,  kCaseHandler, 0,     0},  // info_measure_obj@
    {533,  kCmdImmediate,   24, kCaseHandler, 0,     0},  // report_dcode@
    {534,  kCmdImmediate,   24, kCaseHandler, 0,     0},  // report_bom@
    {535,  kCmdImmediate,   24, kCaseHandler, 0,     0},  // report_net@
    {536,  kCmdImmediate,   24, kCaseHandler, 0,     0},  // report_place@
    {537,  kCmdImmediate,   24, kCaseHandler, 0,     0},  // CAM|Info|Report|DRC Violations
    {538,  kCmdImmediate,   24, kCaseHandler, 0,     0},  // report_acidtraps@
    {539,  kCmdImmediate,   24, kCaseHandler, 0,     0},  // report_slivers@
    {540,  kCmdImmediate,   24, kCaseHandler, 0,     0},  // report_solderbridges@
    {541,  kCmdImmediate,   24, kCaseHandler, 0,     0},  // report_layercompare@
    {542,  kCmdImmediate,   24, kCaseHandler, 0,     0},  // report_testpt@
    {543,  kCmdImmediate,   24, kCaseHandler, 0,     0},  // report_starved_thermals@
    {544,  kCmdImmediate,   24, kCaseHandler, 0,     0},  // report_drill_errors@
    {545,  kCmdImmediate,   24, kCaseHandler, 0,     0},  // report_mill_errors@
    {546,  kCmdImmediate,   24, kCaseHandler, 0,     0},  // report_part2part@
    {547,  kCmdImmediate,   24, kCaseHandler, 0,     0},  // report_silkerrs@
    {548,  kCmdImmediate,   24, kCaseHandler, 0,     0},  // report_solderrs@
    {549,  kCmdImmediate,   24, kCaseHandler, 0,     0},  // report_pinholes@
    {560,  kCmdImmediate,   3,  kCaseHandler, 0,     0},  // CAM|Info|Status
    {561,  kCmdImmediate,   1,  kCaseHandler, 0,     0},  // CAM|Info|Notes
    {570,  kCmdInteractive, 24, kCaseHandler, 50,    0},  // query_symbol@
    {571,  kCmdInteractive, 24, kCaseHandler, 58,    0},  // query_step_image@
    {572,  kCmdInteractive, 4,  kCaseHandler, 50,    0},  // find_symbol@
    {573,  kCmdInteractive, 4,  kCaseHandler, 58,    0},  // find_stepimage@
    {574,  kCmdImmediate,   24, kCaseHandler, 0,     0},  // report_symbol@
    {575,  kCmdImmediate,   24, kCaseHandler, 0,     0},  // report_panel@
    {576,  kCmdImmediate,   24, kCaseHandler, 0,     0},  // report_centroid@
    {600,  kCmdImmediate,   3,  kCaseHandler, 0,     0},  // util_camed@
    {601,  kCmdImmediate,   3,  kCaseHandler, 0,     0},  // util_parted@
    {602,  kCmdImmediate,   3,  kCaseHandler, 0,     0},  // util_caped@
    {603,  kCmdImmediate,   3,  kCaseHandler, 0,     0},  // util_fped@
    {604,  kCmdImmediate,   3,  kCaseHandler, 0,     0},  // util_bned@
    {605,  kCmdImmediate,   3,  kCaseHandler, 0,     0},  // util_nced@
    {606,  kCmdInteractive, 3,  kCaseHandler, 0,     0},  // util_symboled@
    {607,  kCmdInteractive, 3,  kCaseHandler, 0,     0},  // util_paneled@
    {608,  kCmdInteractive, 18, kCaseHandler, 0,     0},  // util_remove_covered_data@
    {609,  kCmdInteractive, 2,  kCaseHandler, 0,     0},  // begin_draw2custom@
    {610,  kCmdImmediate,   1,  kCaseHandler, 0,     0},  // CAM|Utilities|Netlist Extract
    {611,  kCmdImmediate,   12, kCaseHandler, 0,     0},  // util_pads2via@
    {612,  kCmdImmediate,   6,  kCaseHandler, 0,     0},  // IDM_UTIL_PANEL
    {613,  kCmdImmediate,   6,  kCaseHandler, 0,     0},  // CAM|Utilities|Panelization|Zedezivi
    {614,  kCmdImmediate,   6,  kCaseHandler, 0,     0},  // IDM_UTIL_REPANEL
    {615,  kCmdImmediate,   3,  kCaseNothing, 0,     0},  // (no statement)
    {616,  kCmdImmediate,   3,  kCaseNothing, 0,     0},  // (no statement)
    {617,  kCmdImmediate,   18, kCaseHandler, 0,     0},  // util_draw2flash@
    {618,  kCmdInteractive, 18, kCaseHandler, 0,     0},  // util_over_under@
    {619,  kCmdInteractive, 18, kCaseHandler, 0,     0},  // util_draw2flash1@
    {620,  kCmdInteractive, 18, kCaseHandler, 0,     0},  // util_draw2sym@
    {621,  kCmdInteractive, 18, kCaseHandler, 0,     0},  // util_draw2border@
    {622,  kCmdImmediate,   11, kCaseHandler, 0,     0},  // util_drill_create@
    {638,  kCmdImmediate,   10, kCaseHandler, 0,     0},  // NCED|Tables|Define Mill Tabs
    {641,  kCmdInteractive, 17, kCaseHandler, 0,     0},  // util_teardrop@
    {642,  kCmdInteractive, 12, kCaseHandler, 0,     0},  // util_silk@
    {643,  kCmdInteractive, 18, kCaseHandler, 0,     0},  // util_padremoval@
    {644,  kCmdInteractive, 18, kCaseHandler, 0,     0},  // util_removeredun@
    {648,  kCmdInteractive, 17, kCaseHandler, 0,     0},  // util_teardrp1@
    {655,  kCmdInteractive, 8,  kCaseHandler, 0,     0},  // util_bpart_create@
    {660,  kCmdInteractive, 8,  kCaseHandler, 0,     0},  // util_quickpart@
    {661,  kCmdInteractive, 18, kCaseHandler, 0,     0},  // util_autodraw2flash@
    {662,  kCmdInteractive, 18, kCaseNothing, 0,     0},  // draw2flashauto@
    {663,  kCmdInteractive, 18, kCaseHandler, 0,     0},  // util_draw2raster@
    {664,  kCmdInteractive, 18, kCaseHandler, 0,     0},  // util_raster2vect@
    {670,  kCmdInteractive, 25, kCaseHandler, 0,     0},  // IDM_UTIL_CAMTEKNEW
    {680,  kCmdInteractive, 25, kCaseHandler, 1,     0},  // IDM_UTIL_CAMTEKOLD
    {681,  kCmdInteractive, 25, kCaseHandler, 0,     0},  // IDM_UTIL_NETWORKPARAM
    {682,  kCmdImmediate,   25, kCaseHandler, 0,     0},  // IDM_UTIL_CAMTEK_JOBLOGEDIT
    {683,  kCmdImmediate,   25, kCaseHandler, 0,     0},  // IDM_UTIL_CAMTEK_JOBRESEND
    {686,  kCmdImmediate,   1,  kCaseHandler, 0,     0},  // CAM|Utilities|Assign Single Pt Nets
    {687,  kCmdImmediate,   7,  kCaseHandler, 0,     0},  // CAM|Utilities|Convert Composite
    {688,  kCmdImmediate,   7,  kCaseHandler, 0,     0},  // CAM|Utilities|Composite->Layer
    {700,  kCmdImmediate,   2,  kCaseHandler, 0,     0},  // CAM|Tables|Apertures
    {701,  kCmdImmediate,   1,  kCaseHandler, 0,     0},  // CAM|Tables|Padstacks
    {703,  kCmdImmediate,   8,  kCaseHandler, 0,     0},  // CAM|Tables|Layers
    {704,  kCmdImmediate,   1,  kCaseHandler, 0,     0},  // CAM|Tables|Composites
    {705,  kCmdImmediate,   8,  kCaseHandler, 0,     0},  // CAM|Tables|Layers Mapping
    {706,  kCmdImmediate,   1,  kCaseHandler, 2,     0},  // CAM|Tables|Layer Sets|User
    {707,  kCmdImmediate,   1,  kCaseHandler, 1,     0},  // CAM|Tables|Layer Sets|Blind and Buried
    {708,  kCmdImmediate,   1,  kCaseHandler, 3,     0},  // CAM|Tables|Layer Sets|MCM Technology
    {709,  kCmdImmediate,   1,  kCaseHandler, 0,     0},  // CAM|Tables|Layer Sets|User
    {710,  kCmdImmediate,   8,  kCaseHandler, 0,     0},  // table_devices@
    {711,  kCmdImmediate,   1,  kCaseHandler, 1,     0},  // table_board_attributes@
    {712,  kCmdImmediate,   1,  kCaseHandler, 2,     0},  // table_footprint_attributes@
    {713,  kCmdInteractive, 8,  kCaseHandler, 0,     0},  // Panel|Tables|Variable Text
    {800,  kCmdImmediate,   9,  kCaseHandler, 0,     0},  // CAM|Macro|Record
    {801,  kCmdImmediate,   9,  kCaseHandler, 0,     0},  // CAM|Macro|Stop
    {802,  kCmdInteractive, 9,  kCaseHandler, 0,     0},  // CAM|Macro|Play
    {803,  kCmdImmediate,   9,  kCaseHandler, 0,     0},  // CAM|Macro|Assign|Menu Items
    {804,  kCmdImmediate,   9,  kCaseHandler, 0,     0},  // CAM|Macro|Assign|Function keys
    {806,  kCmdImmediate,   9,  kCaseHandler, 0,     0},  // CAM|Macro|Absolute
    {807,  kCmdImmediate,   9,  kCaseHandler, 1,     0},  // CAM|Macro|Relative
    {808,  kCmdImmediate,   9,  kCaseHandler, 0,     0},  // CAM|Macro|Record Settings
    {809,  kCmdImmediate,   9,  kCaseHandler, 0,     0},  // CAM|Macro|Edit
    {810,  kCmdImmediate,   9,  kCaseHandler, 0,     0},  // (no statement)
    {811,  kCmdInteractive, 9,  kCaseHandler, 0,     0},  // IDM_MACRO_1
    {812,  kCmdInteractive, 9,  kCaseHandler, 1,     0},  // IDM_MACRO_2
    {813,  kCmdInteractive, 9,  kCaseHandler, 2,     0},  // IDM_MACRO_3
    {814,  kCmdInteractive, 9,  kCaseHandler, 3,     0},  // IDM_MACRO_4
    {815,  kCmdInteractive, 9,  kCaseHandler, 4,     0},  // IDM_MACRO_5
    {816,  kCmdInteractive, 9,  kCaseHandler, 5,     0},  // IDM_MACRO_6
    {817,  kCmdInteractive, 9,  kCaseHandler, 0,     0},  // IDM_MACRO_MORE
    {819,  kCmdImmediate,   9,  kCaseHandler, 0,     0},  // CAM|Macro|Record Comment
    {820,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // IDM_MACRO_ORG
    {821,  kCmdImmediate,   9,  kCaseHandler, 0,     0},  // (no statement)
    {822,  kCmdImmediate,   9,  kCaseHandler, 0,     0},  // CAM|Macro|Setup Printer
    {825,  kCmdInteractive, 9,  kCaseHandler, 0,     0},  // IDM_MACRO_MRU1
    {826,  kCmdInteractive, 9,  kCaseHandler, 0,     0},  // IDM_MACRO_MRU2
    {827,  kCmdInteractive, 9,  kCaseHandler, 0,     0},  // IDM_MACRO_MRU3
    {828,  kCmdInteractive, 9,  kCaseHandler, 0,     0},  // IDM_MACRO_MRU4
    {829,  kCmdInteractive, 9,  kCaseHandler, 0,     0},  // IDM_MACRO_MRU5
    {850,  kCmdImmediate,   2,  kCaseHandler, 0,     0},  // IDM_STYLE_DCODE
    {853,  kCmdImmediate,   3,  kCaseHandler, 0,     0},  // CAM|Settings|Unit
    {855,  kCmdImmediate,   4,  kCaseHandler, 0,     0},  // Part|Settings|Snap
    {856,  kCmdImmediate,   4,  kCaseHandler, 0,     0},  // IDM_STYLE_VMODE
    {857,  kCmdImmediate,   4,  kCaseHandler, 0,     0},  // Cap|Settings|Line
    {858,  kCmdImmediate,   18, kCaseHandler, 0,     0},  // CAM|Settings|Arc/Circle
    {859,  kCmdImmediate,   8,  kCaseHandler, 0,     0},  // CAM|Settings|Text
    {862,  kCmdImmediate,   1,  kCaseHandler, 0,     0},  // CAM|Settings|View Options
    {900,  kCmdImmediate,   3,  kCaseHandler, 0,     0},  // CAM|Help|Contents
    {902,  kCmdImmediate,   3,  kCaseHandler, 0,     0},  // CAM|Help|Topic search
    {904,  kCmdImmediate,   3,  kCaseHandler, 0,     0},  // CAM|Help|About
    {905,  kCmdImmediate,   3,  kCaseHandler, 905,   0},  // CAM|Help|Hot Keys
    {907,  kCmdImmediate,   3,  kCaseHandler, 907,   0},  // CAM|Help|Upgrading
    {908,  kCmdImmediate,   3,  kCaseHandler, 908,   0},  // CAM|Help|Technical Support
    {909,  kCmdImmediate,   3,  kCaseHandler, 0,     0},  // CAM|Help|What's New
    {910,  kCmdImmediate,   3,  kCaseHandler, 0,     0},  // IDM_FILE_MRU0
    {911,  kCmdImmediate,   3,  kCaseHandler, 0,     0},  // IDM_FILE_MRU1
    {912,  kCmdImmediate,   3,  kCaseHandler, 0,     0},  // IDM_FILE_MRU2
    {913,  kCmdImmediate,   3,  kCaseHandler, 0,     0},  // IDM_FILE_MRU3
    {914,  kCmdImmediate,   3,  kCaseHandler, 0,     0},  // IDM_FILE_MRU4
    {915,  kCmdImmediate,   3,  kCaseHandler, 0,     0},  // IDM_FILE_MRU5
    {916,  kCmdImmediate,   3,  kCaseNothing, 0,     0},  // (no statement)
    {926,  kCmdImmediate,   3,  kCaseHandler, 926,   0},  // CAM|Help|Using Help
    {951,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // add_pouring@
    {952,  kCmdInteractive, 7,  kCaseHandler, 0,     0},  // add_poly_pouring@
    {980,  kCmdInteractive, 7,  kCaseHandler, 2,     0},  // Cap|Edit|Change|Endcap
    {1000, kCmdInteractive, 17, kCaseHandler, 0,     0},  // acidtrapdetect@
    {1001, kCmdInteractive, 12, kCaseHandler, 0,     0},  // sliverdetect@
    {1002, kCmdInteractive, 12, kCaseHandler, 1,     0},  // sliverdetectmask@
    {1003, kCmdInteractive, 17, kCaseHandler, 0,     0},  // dfm_solder_bridges@
    {1004, kCmdInteractive, 17, kCaseHandler, 0,     0},  // starved_thermals@
    {1005, kCmdInteractive, 17, kCaseHandler, 0,     0},  // pinholedetect@
    {1020, kCmdInteractive, 12, kCaseHandler, 0,     0},  // util_drc@
    {1021, kCmdInteractive, 12, kCaseHandler, 0,     0},  // util_drchisto@
    {1022, kCmdInteractive, 1,  kCaseHandler, 0,     0},  // util_net_check@
    {1023, kCmdImmediate,   17, kCaseHandler, 0,     0},  // util_copper@
    {1024, kCmdInteractive, 12, kCaseHandler, 0,     0},  // layer_compare@
    {1025, kCmdInteractive, 1,  kCaseHandler, 0,     0},  // neg_plane_thermal_conflict@
    {1026, kCmdInteractive, 12, kCaseHandler, 0,     0},  // CAM|Analysis|Part to Part Spacing
    {1027, kCmdInteractive, 7,  kCaseHandler, 0,     0},  // CAM|Analysis|Silk to Solder Spacing
    {1028, kCmdInteractive, 7,  kCaseHandler, 0,     0},  // CAM|Analysis|Solder Mask to Trace Spacing
    {1029, kCmdImmediate,   17, kCaseHandler, 0,     0},  // util_panelcopper@
    {1100, kCmdInteractive, 7,  kCaseHandler, 1,     1},  // bn_addtoppin@
    {1101, kCmdInteractive, 7,  kCaseHandler, 2,     1},  // bn_addbotpin@
    {1102, kCmdInteractive, 7,  kCaseHandler, 1,     0},  // bn_addtoptool@
    {1103, kCmdInteractive, 7,  kCaseHandler, 2,     0},  // bn_addbottool@
    {1104, kCmdImmediate,   22, kCaseHandler, 0,     0},  // BNED|File|New
    {1105, kCmdImmediate,   22, kCaseHandler, 0,     0},  // BNED|File|Config|Load
    {1106, kCmdImmediate,   22, kCaseHandler, 0,     0},  // BNED|File|Config|Save
    {1107, kCmdImmediate,   22, kCaseHandler, 2,     8},  // BNED|File|Export|TTI
    {1108, kCmdImmediate,   22, kCaseHandler, 2,     3},  // IDM_BN_EXPORTECT
    {1109, kCmdImmediate,   22, kCaseHandler, 2,     2},  // BNED|File|Export|Circuit-Line
    {1110, kCmdInteractive, 22, kCaseHandler, 0,     0},  // bn_stagger@
    {1111, kCmdImmediate,   22, kCaseHandler, 0,     0},  // BNED|File|Export|Plate Drills
    {1112, kCmdInteractive, 22, kCaseHandler, 1,     0},  // bn_movetopfixture@
    {1113, kCmdInteractive, 22, kCaseHandler, 2,     0},  // bn_movebotfixture@
    {1114, kCmdInteractive, 22, kCaseHandler, 3,     0},  // bn_movebothfixture@
    {1115, kCmdImmediate,   22, kCaseHandler, 0,     0},  // BNED|File|Drill Calculation Aid
    {1116, kCmdInteractive, 7,  kCaseHandler, 0,     0},  // bn_chgtestpin@
    {1117, kCmdInteractive, 7,  kCaseHandler, 0,     0},  // bn_chgstiffener@
    {1118, kCmdImmediate,   22, kCaseHandler, 0,     0},  // (no statement)
    {1119, kCmdImmediate,   22, kCaseHandler, 0,     0},  // BNED|File|Test Point -> Gerber
    {1120, kCmdImmediate,   10, kCaseHandler, 0,     0},  // BNED|Tables|Fixture Drills
    {1121, kCmdImmediate,   22, kCaseHandler, 0,     0},  // BNED|Info|Find|Unprobed Test Points
    {1122, kCmdImmediate,   22, kCaseHandler, 3,     10}, // BNED|File|Export|IPC-D356
    {1123, kCmdImmediate,   22, kCaseHandler, 3,     11}, // BNED|File|Export|IPC-D356A
    {1124, kCmdImmediate,   22, kCaseHandler, 10644, 0},  // BNED|Edit|Delete All|Fixture Probes|On Top Fixture
    {1125, kCmdImmediate,   22, kCaseHandler, 10645, 0},  // BNED|Edit|Delete All|Fixture Probes|On Bottom Fixture
    {1126, kCmdImmediate,   22, kCaseHandler, 10646, 0},  // BNED|Edit|Delete All|Stiffeners|On Top Fixture
    {1127, kCmdImmediate,   22, kCaseHandler, 10647, 0},  // BNED|Edit|Delete All|Stiffeners|On Bottom Fixture
    {1128, kCmdInteractive, 7,  kCaseHandler, 4,     0},  // edit_deltfpin@
    {1129, kCmdInteractive, 7,  kCaseHandler, 4,     0},  // edit_delstiffener@
    {1130, kCmdInteractive, 7,  kCaseHandler, 2,     0},  // edit_movetfpin@
    {1131, kCmdImmediate,   22, kCaseHandler, 0,     0},  // BNED|View|Fixture Extent
    {1150, kCmdImmediate,   22, kCaseHandler, 0,     0},  // (no statement)
    {1151, kCmdImmediate,   7,  kCaseHandler, 0,     0},  // FPED|Edit|Delete All|Alignment Pins
    {1152, kCmdImmediate,   22, kCaseHandler, 0,     0},  // FPED|Edit|Delete All|Test Points
    {1153, kCmdInteractive, 7,  kCaseHandler, 2,     0},  // edit_movetestpt@
    {1154, kCmdInteractive, 7,  kCaseHandler, 2,     0},  // edit_movealignpt@
    {1155, kCmdInteractive, 7,  kCaseHandler, 4,     0},  // edit_deltestpt@
    {1156, kCmdInteractive, 7,  kCaseHandler, 4,     0},  // edit_delalignpt@
    {1157, kCmdImmediate,   22, kCaseHandler, 0,     0},  // FPED|File|New
    {1158, kCmdImmediate,   22, kCaseHandler, 0,     0},  // FPED|File|Create Test Points
    {1159, kCmdImmediate,   22, kCaseHandler, 1,     5},  // FPED|File|Export|Probot
    {1160, kCmdImmediate,   22, kCaseHandler, 1,     7},  // (no statement)
    {1161, kCmdImmediate,   22, kCaseHandler, 1,     1},  // FPED|File|Export|ATG
    {1162, kCmdImmediate,   22, kCaseHandler, 1,     6},  // FPED|File|Export|Zoziver-udir
    {1163, kCmdImmediate,   22, kCaseHandler, 1,     10}, // FPED|File|Export|IPC-D356
    {1164, kCmdImmediate,   22, kCaseHandler, 1,     11}, // FPED|File|Export|IPC-D356A
    {1165, kCmdImmediate,   22, kCaseHandler, 0,     0},  // FPED|File|Test Point Attribs|Colors
    {1166, kCmdImmediate,   22, kCaseHandler, 0,     0},  // FPED|File|Test Point Attribs|Size
    {1167, kCmdImmediate,   22, kCaseHandler, 0,     0},  // FPED|File|Test Point -> Gerber
    {1168, kCmdInteractive, 7,  kCaseHandler, 1,     0},  // add_probot_marker@
    {1169, kCmdInteractive, 7,  kCaseHandler, 0,     0},  // add_testpt@
    {1170, kCmdImmediate,   22, kCaseHandler, 1,     12}, // (no statement)
    {1171, kCmdImmediate,   22, kCaseHandler, 1,     13}, // FPED|File|Export|Kyvex Neutral
    {1200, kCmdImmediate,   6,  kCaseHandler, 0,     0},  // NCED|File|Import|Auto
    {1201, kCmdInteractive, 11, kCaseHandler, 0,     0},  // nc_edit_delete_mill_tab@
    {1202, kCmdInteractive, 11, kCaseHandler, 0,     0},  // nc_change_path_properties@
    {1203, kCmdInteractive, 11, kCaseHandler, 0,     0},  // nc_edit_change_path_dir@
    {1204, kCmdInteractive, 11, kCaseHandler, 0,     0},  // nc_edit_change_drill_hit@
    {1205, kCmdInteractive, 11, kCaseHandler, 0,     0},  // nc_edit_change_mill_tab@
    {1206, kCmdInteractive, 11, kCaseHandler, 0,     0},  // nc_add_drill_hit@
    {1207, kCmdInteractive, 10, kCaseHandler, 0,     0},  // nc_add_drilled_circle@
    {1208, kCmdInteractive, 11, kCaseHandler, 0,     0},  // nc_add_drilled_slot@
    {1209, kCmdInteractive, 11, kCaseHandler, 0,     0},  // NCED|Add|Drill Text
    {1210, kCmdInteractive, 11, kCaseHandler, 0,     0},  // nc_add_mill_path@
    {1211, kCmdInteractive, 10, kCaseHandler, 0,     0},  // nc_add_milled_circle@
    {1212, kCmdInteractive, 11, kCaseHandler, 0,     0},  // nc_add_milled_slot@
    {1213, kCmdInteractive, 11, kCaseHandler, 0,     0},  // nc_add_mill_tab@
    {1214, kCmdInteractive, 11, kCaseHandler, 0,     0},  // nc_add_optional_stop@
    {1215, kCmdInteractive, 11, kCaseHandler, 0,     0},  // nc_add_operator_msg@
    {1216, kCmdImmediate,   11, kCaseHandler, 0,     0},  // NCED|View|With Compensation
    {1217, kCmdImmediate,   11, kCaseHandler, 0,     0},  // IDM_NC_VIEW_PATH_DIRECTION
    {1219, kCmdInteractive, 24, kCaseHandler, 0,     0},  // NCED|Info|Query|All
    {1220, kCmdInteractive, 24, kCaseHandler, 45,    0},  // NCED|Info|Query|NC Data
    {1221, kCmdInteractive, 24, kCaseHandler, 47,    0},  // NCED|Info|Query|Mill Paths
    {1222, kCmdInteractive, 24, kCaseHandler, 48,    0},  // NCED|Info|Query|Drill Paths
    {1223, kCmdInteractive, 24, kCaseHandler, 49,    0},  // NCED|Info|Query|Tabs
    {1224, kCmdInteractive, 11, kCaseHandler, 0,     0},  // NCED|Info|Find|Tabs
    {1225, kCmdInteractive, 11, kCaseHandler, 0,     0},  // NCED|Info|Find|Tool
    {1226, kCmdImmediate,   24, kCaseHandler, 0,     0},  // report_nctool@
    {1227, kCmdImmediate,   11, kCaseHandler, 0,     0},  // NCED|Utilities|Gerber to Drill
    {1228, kCmdImmediate,   11, kCaseHandler, 0,     0},  // NCED|Utilities|Gerber to Mill
    {1229, kCmdImmediate,   11, kCaseHandler, 0,     0},  // NCED|Utilities|NC Data to Gerber
    {1230, kCmdInteractive, 11, kCaseHandler, 0,     0},  // nc_utils_offset_mill_path@
    {1231, kCmdInteractive, 11, kCaseHandler, 0,     0},  // NCED|Utilities|Sort Drill Hits
    {1232, kCmdInteractive, 11, kCaseHandler, 0,     0},  // nc_sort_mill_paths@
    {1233, kCmdInteractive, 11, kCaseHandler, 3,     0},  // NCED|Edit|Change|Drill Order
    {1234, kCmdInteractive, 11, kCaseHandler, 2,     0},  // NCED|Edit|Change|Mill Order
    {1235, kCmdImmediate,   11, kCaseHandler, 0,     0},  // IDM_NC_SET_SR_IMAGE_ORDER
    {1236, kCmdImmediate,   11, kCaseHandler, 0,     0},  // CAM|Analysis|Check Mill
    {1237, kCmdImmediate,   11, kCaseHandler, 0,     0},  // CAM|Analysis|Check Drill
    {1239, kCmdImmediate,   10, kCaseHandler, 0,     0},  // NCED|Tables|New NC Tool Table
    {1240, kCmdImmediate,   10, kCaseHandler, 0,     0},  // NCED|Tables|Delete NC Tool Table
    {1241, kCmdImmediate,   10, kCaseHandler, 0,     0},  // NCED|Tables|Assign Tool Table to Layer
    {1242, kCmdImmediate,   10, kCaseHandler, 0,     0},  // IDM_NC_TABLE_1
    {1243, kCmdImmediate,   10, kCaseHandler, 1,     0},  // IDM_NC_TABLE_2
    {1244, kCmdImmediate,   10, kCaseHandler, 2,     0},  // IDM_NC_TABLE_3
    {1245, kCmdImmediate,   10, kCaseHandler, 3,     0},  // IDM_NC_TABLE_4
    {1246, kCmdImmediate,   10, kCaseHandler, 4,     0},  // IDM_NC_TABLE_5
    {1247, kCmdImmediate,   10, kCaseHandler, 5,     0},  // IDM_NC_TABLE_6
    {1248, kCmdImmediate,   10, kCaseHandler, 0,     0},  // IDM_NC_TABLE_MORE
    {1250, kCmdImmediate,   8,  kCaseHandler, 0,     0},  // NCED|Edit|Add NC Data Layers
    {1251, kCmdInteractive, 11, kCaseHandler, 0,     0},  // nc_edit_move_milltab@
    {1252, kCmdInteractive, 11, kCaseHandler, 0,     0},  // nc_edit_delete_millvtx@
    {1253, kCmdInteractive, 11, kCaseHandler, 0,     0},  // nc_edit_move_millvtx@
    {1254, kCmdInteractive, 11, kCaseHandler, 0,     0},  // nc_edit_add_millvtx@
    {1255, kCmdInteractive, 11, kCaseHandler, 0,     0},  // nc_edit_delete_millseg@
    {1256, kCmdInteractive, 11, kCaseHandler, 2,     0},  // NCED|Info|Show|Mill Machine Moves
    {1257, kCmdInteractive, 11, kCaseHandler, 3,     0},  // NCED|Info|Show|Drill Machine Moves
    {1258, kCmdImmediate,   11, kCaseHandler, 0,     0},  // NCED|Info|Show|Set Park Locations
    {1259, kCmdImmediate,   12, kCaseHandler, 5,     0},  // CAM|Info|Find|Drill Errors
    {1260, kCmdInteractive, 11, kCaseHandler, 0,     0},  // nc_edit_change_compensation@
    {1261, kCmdInteractive, 11, kCaseHandler, 0,     0},  // nc_edit_change_pilot_holes@
    {1262, kCmdInteractive, 11, kCaseHandler, 0,     0},  // nc_edit_change_tool@
    {1263, kCmdImmediate,   10, kCaseHandler, 0,     0},  // CAM|Tables|NC Tool Tables
    {1264, kCmdInteractive, 11, kCaseHandler, 0,     0},  // (no statement)
    {1265, kCmdImmediate,   7,  kCaseHandler, 0,     0},  // nc_change_explode_SR@
    {1266, kCmdImmediate,   7,  kCaseHandler, 0,     0},  // (no statement)
    {1271, kCmdInteractive, 17, kCaseHandler, 0,     0},  // edit_chamfer@
    {1272, kCmdInteractive, 17, kCaseHandler, 0,     1},  // edit_fillet@
    {1273, kCmdInteractive, 17, kCaseHandler, 1,     0},  // nc_edit_chamfer@
    {1274, kCmdInteractive, 17, kCaseHandler, 1,     1},  // nc_edit_fillet@
    {1275, kCmdInteractive, 11, kCaseHandler, 0,     0},  // nc_edit_move_plunge_extract@
    {1276, kCmdInteractive, 11, kCaseHandler, 0,     0},  // nc_edit_addvtxatintersection@
    {1277, kCmdImmediate,   12, kCaseHandler, 6,     0},  // CAM|Info|Find|Mill Errors
    {1278, kCmdInteractive, 11, kCaseHandler, 0,     0},  // nc_edit_segments_to_arcs@
    {1279, kCmdInteractive, 11, kCaseHandler, 0,     0},  // NCED|Utilities|Segregate Drills
    {1280, kCmdInteractive, 11, kCaseHandler, 0,     0},  // (no statement)
    {1400, kCmdInteractive, 23, kCaseHandler, 0,     0},  // Panel|Panelization|Setup
    {1401, kCmdInteractive, 23, kCaseHandler, 0,     0},  // Panel|Panelization|Create
    {1402, kCmdInteractive, 23, kCaseHandler, 0,     0},  // Panel|Panelization|Venting
    {1410, kCmdImmediate,   8,  kCaseHandler, 0,     0},  // (no statement)
    {1411, kCmdImmediate,   22, kCaseHandler, 1,     0},  // (no statement)
};
// clang-format on

} // namespace cmd_tables
