// The command token table: 1,658 rows and the end row, in table order (the comment gives the row).
// Columns: name, argument format, token, target, kind, active, obsolete, menu path.
// The rows are written out as texts and packed when the program is compiled: their names and menu
// paths into one block of characters, each row holding offsets into it and its format in place.
#include "dispatch/internal/cmd_tables.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace cmd_tables {

namespace {

// clang-format off
constexpr CommandToken kRows[kMacTokenRows + 1] = {
    {"<no token>",                        "000000", 0,    0,     -1, 1, 0, ""},                                                            // 0
    {"file_setup_save@",                  "000000", 1,    165,   0,  1, 0, "CAM|File|Setup|Save Defaults"},                                // 1
    {"add_pin@",                          "000000", 2,    250,   0,  1, 0, "Part|Add|Pin"},                                                // 2
    {"add_refdes@",                       "000000", 3,    251,   0,  1, 0, "Part|Add|Refdes"},                                             // 3
    {"add_name@",                         "000000", 4,    252,   0,  1, 0, "Part|Add|Device Name"},                                        // 4
    {"add_anchor@",                       "000000", 5,    253,   0,  1, 0, "CAM|Edit|Change|Origin|Panelization Anchor"},                  // 5
    {"add_flash@",                        "000000", 6,    210,   0,  1, 0, "CAM|Add|Flash"},                                               // 6
    {"add_via@",                          "000000", 7,    202,   0,  1, 0, "CAM|Add|Via"},                                                 // 7
    {"add_comp@",                         "000000", 8,    227,   0,  1, 0, ""},                                                            // 8
    {"add_component@",                    "000000", 9,    203,   0,  1, 0, "CAM|Add|Part"},                                                // 9
    {"add_wire@",                         "000000", 10,   200,   0,  1, 0, "CAM|Add|Wire"},                                                // 10
    {"add_pouring@",                      "000000", 11,   951,   0,  1, 0, ""},                                                            // 11
    {"add_poly_pouring@",                 "000000", 20,   952,   0,  1, 0, ""},                                                            // 12
    {"add_polygon@",                      "000000", 21,   259,   0,  1, 0, ""},                                                            // 13
    {"add_rectangle@",                    "000000", 12,   212,   0,  1, 0, "CAM|Add|Rectangle"},                                           // 14
    {"add_rectangle@",                    "000000", 12,   441,   0,  1, 0, "Cap|Add|Rectangle"},                                           // 15
    {"add_circle@",                       "000000", 13,   213,   0,  1, 0, "CAM|Add|Circle|Center-Radius"},                                // 16
    {"add_circle@",                       "000000", 13,   442,   0,  1, 0, "Cap|Add|Circle|Center-Radius"},                                // 17
    {"add_circle3pts@",                   "000000", 14,   214,   0,  1, 0, "CAM|Add|Circle|3-Points"},                                     // 18
    {"add_circle3pts@",                   "000000", 14,   443,   0,  1, 0, "Cap|Add|Circle|3-Points"},                                     // 19
    {"add_arc@",                          "000000", 15,   215,   0,  1, 0, "CAM|Add|Arc|Center-Angle"},                                    // 20
    {"add_arc@",                          "000000", 15,   444,   0,  1, 0, "Cap|Add|Arc|Center-Angle"},                                    // 21
    {"add_arc3pts@",                      "000000", 16,   216,   0,  1, 0, "CAM|Add|Arc|3-Points"},                                        // 22
    {"add_arc3pts@",                      "000000", 16,   445,   0,  1, 0, "Cap|Add|Arc|3-Points"},                                        // 23
    {"add_arctang@",                      "000000", 17,   217,   0,  1, 0, "CAM|Add|Arc|2-Points"},                                        // 24
    {"add_arctang@",                      "000000", 17,   446,   0,  1, 0, "Cap|Add|Arc|2-Points"},                                        // 25
    {"add_line@",                         "000000", 18,   211,   0,  1, 0, "CAM|Add|Line"},                                                // 26
    {"add_line@",                         "000000", 18,   440,   0,  1, 0, "Cap|Add|Line"},                                                // 27
    {"add_gr_poly@",                      "000000", 19,   447,   0,  1, 0, "Cap|Add|Polygon"},                                             // 28
    {"add_gr_poly@",                      "000000", 19,   218,   0,  1, 0, "Part|Add|Polygon"},                                            // 29
    {"add_text@",                         "000000", 22,   205,   0,  1, 0, "CAM|Add|Text"},                                                // 30
    {"add_padstack@",                     "000000", 23,   219,   0,  1, 0, "CAM|Add|Padstack"},                                            // 31
    {"add_polyvoid@",                     "000000", 24,   223,   0,  1, 0, "CAM|Add|Polygon Void|Line"},                                   // 32
    {"add_polyvoid_cir@",                 "000000", 25,   224,   0,  1, 0, "CAM|Add|Polygon Void|Circle"},                                 // 33
    {"add_drillorg@",                     "000000", 26,   256,   0,  1, 0, "NCED|Add|Tooling Offset|Drill Origin"},                        // 34
    {"add_millorg@",                      "000000", 27,   255,   0,  1, 0, "NCED|Add|Tooling Offset|Mill Origin"},                         // 35
    {"add_filledellipse@",                "000000", 28,   258,   0,  1, 0, ""},                                                            // 36
    {"add_step_image@",                   "000000", 29,   266,   0,  1, 0, "Panel|Add|Step Image"},                                        // 37
    {"setnewfile@",                       "000000", 30,   10018, 1,  1, 0, ""},                                                            // 38
    {"undo@",                             "000000", 31,   300,   0,  1, 0, "CAM|Edit|Undo"},                                               // 39
    {"redo@",                             "000000", 32,   301,   0,  1, 0, "CAM|Edit|Redo"},                                               // 40
    {"edit_move@",                        "000000", 33,   302,   0,  1, 0, "CAM|Edit|Move"},                                               // 41
    {"edit_copy@",                        "000000", 34,   303,   0,  1, 0, "CAM|Edit|Copy"},                                               // 42
    {"edit_delete@",                      "000000", 35,   306,   0,  1, 0, "CAM|Edit|Delete"},                                             // 43
    {"edit_rotate@",                      "000000", 36,   307,   0,  1, 0, "CAM|Edit|Rotate"},                                             // 44
    {"edit_mirv@",                        "000000", 37,   309,   0,  1, 0, "CAM|Edit|Mirror"},                                             // 45
    {"edit_mirh@",                        "000000", 38,   308,   0,  1, 0, ""},                                                            // 46
    {"edit_trimline@",                    "000000", 39,   360,   0,  1, 0, "CAM|Edit|Trim Using|Line"},                                    // 47
    {"edit_trimcircle@",                  "000000", 40,   361,   0,  1, 0, "CAM|Edit|Trim Using|Circle"},                                  // 48
    {"edit_trimarc@",                     "000000", 41,   362,   0,  1, 0, "CAM|Edit|Trim Using|Arc - Center-Angle"},                      // 49
    {"edit_trimarc3pt@",                  "000000", 42,   363,   0,  1, 0, "CAM|Edit|Trim Using|Arc - 3 Points"},                          // 50
    {"edit_trimarc2pt@",                  "000000", 43,   364,   0,  1, 0, "CAM|Edit|Trim Using|Arc - 2 Points"},                          // 51
    {"edit_outside@",                     "000000", 44,   353,   0,  1, 0, ""},                                                            // 52
    {"edit_inside@",                      "000000", 45,   354,   0,  1, 0, ""},                                                            // 53
    {"edit_cross@",                       "000000", 46,   352,   0,  1, 0, ""},                                                            // 54
    {"edit_multiple@",                    "000000", 47,   351,   0,  1, 0, ""},                                                            // 55
    {"edit_group@",                       "000000", 48,   350,   0,  1, 0, ""},                                                            // 56
    {"edit_vertex@",                      "000000", 49,   355,   0,  1, 0, ""},                                                            // 57
    {"change_sector@",                    "000000", 50,   320,   0,  1, 0, "CAM|Edit|Change|Sectorize"},                                   // 58
    {"change_refdes@",                    "000000", 51,   310,   0,  1, 0, "CAM|Edit|Change|Refdes"},                                      // 59
    {"change_devname@",                   "000000", 52,   311,   0,  1, 0, "CAM|Edit|Change|Device Name"},                                 // 60
    {"change_partpins@",                  "000000", 53,   348,   0,  1, 0, "CAM|Edit|Change|Update Part Pins"},                            // 61
    {"change_netname@",                   "000000", 54,   312,   0,  1, 0, "CAM|Edit|Change|Netname"},                                     // 62
    {"change_via@",                       "000000", 55,   313,   0,  1, 0, "CAM|Edit|Change|Padstack"},                                    // 63
    {"change_dcode@",                     "000000", 56,   315,   0,  1, 0, "CAM|Edit|Change|Dcode"},                                       // 64
    {"change_layer_destination@",         "000000", 57,   317,   0,  1, 0, "Symbol|Edit|Change|Destination Layer"},                        // 65
    {"change_text@",                      "000000", 58,   328,   0,  1, 0, "CAM|Edit|Change|Text|Text Style and Contents"},                // 66
    {"change_text_style@",                "000000", 59,   329,   0,  1, 0, "CAM|Edit|Change|Text|Style"},                                  // 67
    {"change_text_font@",                 "000000", 60,   343,   0,  1, 0, "CAM|Edit|Change|Text|Font"},                                   // 68
    {"change_text_contents@",             "000000", 61,   330,   0,  1, 0, ""},                                                            // 69
    {"change_drill@",                     "000000", 62,   357,   0,  1, 1, ""},                                                            // 70
    {"layer_align@",                      "000000", 63,   324,   0,  1, 0, "CAM|Edit|Layers|Align"},                                       // 71
    {"segments_to_arcs@",                 "000000", 64,   379,   0,  1, 0, "CAM|Edit|Line Change|Segments To Arcs"},                       // 72
    {"vertex_move@",                      "000000", 65,   220,   0,  1, 0, "CAM|Edit|Move Vtx/Seg"},                                       // 73
    {"vertex_add@",                       "000000", 66,   221,   0,  1, 0, "CAM|Edit|Add Vertex"},                                         // 74
    {"vertex_delete@",                    "000000", 67,   222,   0,  1, 0, "CAM|Edit|Delete Vertex"},                                      // 75
    {"segment_delete@",                   "000000", 68,   226,   0,  1, 0, "CAM|Edit|Delete Segment"},                                     // 76
    {"edit_pin@",                         "000000", 69,   314,   0,  1, 0, "Part|Edit|Change|Pin Number"},                                 // 77
    {"edit_chg_orgn@",                    "000000", 70,   321,   0,  1, 0, "CAM|Edit|Change|Origin|Space Origin"},                         // 78
    {"edit_chg_grdorgn@",                 "000000", 71,   322,   0,  1, 0, "CAM|Edit|Change|Origin|Grid Origin"},                          // 79
    {"edit_explode@",                     "000000", 72,   333,   0,  1, 0, "CAM|Edit|Change|Explode|All"},                                 // 80
    {"explode_custom@",                   "000000", 74,   334,   0,  1, 0, "CAM|Edit|Change|Explode|Custom"},                              // 81
    {"explode_net@",                      "000000", 75,   335,   0,  1, 0, "CAM|Edit|Change|Explode|Net"},                                 // 82
    {"explode_padstack@",                 "000000", 76,   336,   0,  1, 0, "CAM|Edit|Change|Explode|PadStack"},                            // 83
    {"explode_panel@",                    "000000", 77,   337,   0,  1, 0, ""},                                                            // 84
    {"explode_part@",                     "000000", 73,   338,   0,  1, 0, "CAM|Edit|Change|Explode|Part"},                                // 85
    {"explode_part@",                     "000000", 73,   344,   0,  1, 0, "CAM|Edit|Change|Explode|Merged Database"},                     // 86
    {"explode_vector_polygon@",           "000000", 78,   339,   0,  1, 0, "CAM|Edit|Change|Explode|Vector Polygon"},                      // 87
    {"explode_text@",                     "000000", 79,   340,   0,  1, 0, "CAM|Edit|Change|Explode|Text"},                                // 88
    {"explode_symbol@",                   "000000", 81,   387,   0,  1, 0, "Panel|Edit|Change|Explode|Symbol"},                            // 89
    {"explode_flattenpanel@",             "000000", 82,   388,   0,  1, 0, "Panel|Edit|Change|Explode|Flatten Panel"},                     // 90
    {"join_segs@",                        "000000", 83,   341,   0,  1, 0, "CAM|Edit|Line Change|Join Segments"},                          // 91
    {"break_vertex@",                     "000000", 84,   342,   0,  1, 0, "CAM|Edit|Line Change|Break at Vtx"},                           // 92
    {"edit_cap_convert_to_polygons@",     "000000", 85,   378,   0,  1, 0, "Cap|Edit|Convert to Polygons"},                                // 93
    {"view_redraw@",                      "000000", 80,   400,   0,  1, 0, "CAM|View|Redraw"},                                             // 94
    {"view_all@",                         "000000", 86,   405,   0,  1, 0, "CAM|View|All"},                                                // 95
    {"view_pan@",                         "000000", 87,   403,   0,  1, 0, "CAM|View|Pan"},                                                // 96
    {"view_zoomin@",                      "000000", 88,   401,   0,  1, 0, "CAM|View|In"},                                                 // 97
    {"view_zoomout@",                     "000000", 89,   402,   0,  1, 0, "CAM|View|Out"},                                                // 98
    {"view_window@",                      "000000", 90,   404,   0,  1, 0, "CAM|View|Window"},                                             // 99
    {"view_panoramic@",                   "000000", 91,   407,   0,  1, 0, "CAM|View|Panoramic"},                                          // 100
    {"view_composite@",                   "000000", 92,   408,   0,  1, 0, "CAM|View|Composite"},                                          // 101
    {"view_detail@",                      "000000", 93,   406,   0,  1, 0, ""},                                                            // 102
    {"view_filmbox@",                     "000000", 94,   411,   0,  1, 0, "CAM|View|Film Box"},                                           // 103
    {"view_toolbar@",                     "000000", 95,   409,   0,  1, 0, "CAM|View|Tool Bar"},                                           // 104
    {"view_statbar@",                     "000000", 96,   410,   0,  1, 0, "CAM|View|Status Bar"},                                         // 105
    {"view_groffon@",                     "000000", 97,   416,   0,  1, 0, ""},                                                            // 106
    {"view_lyrbar@",                      "000000", 98,   413,   0,  1, 0, "CAM|View|Layer Bar"},                                          // 107
    {"view_drc@",                         "000000", 99,   412,   0,  1, 0, ""},                                                            // 108
    {"view_close@",                       "000000", 100,  415,   0,  1, 0, ""},                                                            // 109
    {"view_previous@",                    "000000", 101,  414,   0,  1, 0, ""},                                                            // 110
    {"view_toolbarhelp@",                 "000000", 102,  417,   0,  1, 0, "CAM|View|Tool Bar Help"},                                      // 111
    {"info_measure_pt@",                  "000000", 103,  530,   0,  1, 0, "CAM|Info|Measure|Point-Point"},                                // 112
    {"info_measure_obj@",                 "000000", 105,  531,   0,  1, 0, "CAM|Info|Measure|Object-Object"},                              // 113
    {"query_net@",                        "000000", 106,  501,   0,  1, 0, "CAM|Info|Query|Net"},                                          // 114
    {"query_part@",                       "000000", 107,  500,   0,  1, 0, "CAM|Info|Query|Part"},                                         // 115
    {"query_pin@",                        "000000", 108,  503,   0,  1, 0, "Part|Info|Query|Pin"},                                         // 116
    {"query_via@",                        "000000", 109,  502,   0,  1, 0, "CAM|Info|Query|Padstack"},                                     // 117
    {"query_all@",                        "000000", 104,  505,   0,  1, 0, "CAM|Info|Query|All"},                                          // 118
    {"query_all@",                        "000000", 104,  509,   0,  1, 0, "Cap|Info|Query"},                                              // 119
    {"query_dcode@",                      "000000", 110,  504,   0,  1, 0, "CAM|Info|Query|Dcode"},                                        // 120
    {"query_symbol@",                     "000000", 111,  570,   0,  1, 0, "Panel|Info|Query|Symbol"},                                     // 121
    {"query_step_image@",                 "000000", 112,  571,   0,  1, 0, "Panel|Info|Query|Step Image"},                                 // 122
    {"find_net@",                         "000000", 113,  511,   0,  1, 0, "CAM|Info|Find|Net"},                                           // 123
    {"find_part@",                        "000000", 114,  510,   0,  1, 0, "CAM|Info|Find|Part"},                                          // 124
    {"find_pin@",                         "000000", 115,  513,   0,  1, 0, "Part|Info|Find|Pin"},                                          // 125
    {"find_via@",                         "000000", 117,  512,   0,  1, 0, "CAM|Info|Find|Padstack"},                                      // 126
    {"find_dcode@",                       "000000", 118,  514,   0,  1, 0, "CAM|Info|Find|Dcode"},                                         // 127
    {"find_drc@",                         "000000", 119,  515,   0,  1, 0, "CAM|Info|Find|DRC Violations"},                                // 128
    {"find_stepimage@",                   "000000", 120,  573,   0,  1, 0, "Panel|Info|Find|Step Image"},                                  // 129
    {"find_symbol@",                      "000000", 121,  572,   0,  1, 0, "Panel|Info|Find|Symbol"},                                      // 130
    {"report_dcode@",                     "000000", 122,  533,   0,  1, 0, "CAM|Info|Report|Dcode"},                                       // 131
    {"report_nctool@",                    "000000", 116,  1226,  0,  1, 0, "CAM|Info|Report|NC Tool"},                                     // 132
    {"report_drill@",                     "000000", 116,  1226,  0,  1, 0, "CAM|Info|Report|NC Tool"},                                     // 133
    {"report_bom@",                       "000000", 123,  534,   0,  1, 0, "CAM|Info|Report|BOM"},                                         // 134
    {"report_net@",                       "000000", 124,  535,   0,  1, 0, "CAM|Info|Report|Netlist"},                                     // 135
    {"report_place@",                     "000000", 125,  536,   0,  1, 0, "CAM|Info|Report|Centroid"},                                    // 136
    {"report_acidtraps@",                 "000000", 126,  538,   0,  1, 0, "CAM|Info|Report|Acid Traps"},                                  // 137
    {"report_pinholes@",                  "000000", 127,  549,   0,  1, 0, "CAM|Info|Report|Pin Holes"},                                   // 138
    {"report_slivers@",                   "000000", 128,  539,   0,  1, 0, "CAM|Info|Report|Slivers"},                                     // 139
    {"report_solderbridges@",             "000000", 129,  540,   0,  1, 0, "CAM|Info|Report|Bridges"},                                     // 140
    {"report_layercompare@",              "000000", 130,  541,   0,  1, 0, "CAM|Info|Report|Layer Compare"},                               // 141
    {"report_starved_thermals@",          "000000", 131,  543,   0,  1, 0, "CAM|Info|Report|Starved Thermals"},                            // 142
    {"report_part2part@",                 "000000", 132,  546,   0,  1, 0, "CAM|Info|Report|Part to Part"},                                // 143
    {"report_silkerrs@",                  "000000", 133,  547,   0,  1, 0, "CAM|Info|Report|Silk to Solder"},                              // 144
    {"report_solderrs@",                  "000000", 134,  548,   0,  1, 0, "CAM|Info|Report|Solder to Trace"},                             // 145
    {"report_drill_errors@",              "000000", 135,  544,   0,  1, 0, "CAM|Info|Report|Drill Errors"},                                // 146
    {"report_mill_errors@",               "000000", 136,  545,   0,  1, 0, "CAM|Info|Report|Mill Errors"},                                 // 147
    {"report_symbol@",                    "000000", 137,  574,   0,  1, 0, "Panel|Info|Report|Symbol"},                                    // 148
    {"report_panel@",                     "000000", 138,  575,   0,  1, 0, "Panel|Info|Report|Panel"},                                     // 149
    {"report_centroid@",                  "000000", 139,  576,   0,  1, 0, "Panel|Info|Report|Centroid"},                                  // 150
    {"acidtrapdetect@",                   "000000", 140,  1000,  0,  1, 0, "CAM|Analysis|Acid Traps"},                                     // 151
    {"pinholedetect@",                    "000000", 141,  1005,  0,  1, 0, "CAM|Analysis|Find Pin Holes"},                                 // 152
    {"sliverdetect@",                     "000000", 143,  1001,  0,  1, 0, "CAM|Analysis|Copper Slivers"},                                 // 153
    {"sliverdetectmask@",                 "000000", 144,  1002,  0,  1, 0, "CAM|Analysis|Mask Slivers"},                                   // 154
    {"layer_compare@",                    "000000", 145,  1024,  0,  1, 0, "CAM|Analysis|Compare Layers"},                                 // 155
    {"starved_thermals@",                 "000000", 146,  1004,  0,  1, 0, "CAM|Analysis|Find Starved Thermals"},                          // 156
    {"util_camed@",                       "000000", 164,  600,   0,  1, 0, "Panel|Tools|CAM Editor"},                                      // 157
    {"util_parted@",                      "000000", 147,  601,   0,  1, 0, "CAM|Tools|Part Editor"},                                       // 158
    {"util_caped@",                       "000000", 148,  602,   0,  1, 0, "CAM|Tools|Cap Editor"},                                        // 159
    {"util_fped@",                        "000000", 151,  603,   0,  1, 0, "CAM|Tools|Flying Probe Editor"},                               // 160
    {"util_bned@",                        "000000", 152,  604,   0,  1, 0, "CAM|Tools|Bed Of Nails Editor"},                               // 161
    {"util_nced@",                        "000000", 153,  605,   0,  1, 0, "CAM|Tools|NC Editor"},                                         // 162
    {"util_pads2via@",                    "000000", 154,  611,   0,  1, 0, "CAM|Utilities|Pads To Padstack"},                              // 163
    {"util_net_check@",                   "000000", 155,  1022,  0,  1, 0, "CAM|Analysis|Net Check"},                                      // 164
    {"neg_plane_thermal_conflict@",       "000000", 156,  1025,  0,  1, 0, "CAM|Analysis|Negative Plane Thermal Conflicts"},               // 165
    {"util_raster2vect@",                 "000000", 157,  664,   0,  1, 0, "CAM|Utilities|Polygon Conversion|Raster Poly To Vector Poly"}, // 166
    {"util_draw2raster@",                 "000000", 158,  663,   0,  1, 0, "CAM|Utilities|Polygon Conversion|Draw To Raster Poly"},        // 167
    {"util_draw2flash@",                  "000000", 159,  617,   0,  1, 0, ""},                                                            // 168
    {"util_draw2flash1@",                 "000000", 160,  619,   0,  1, 0, "CAM|Utilities|Draws To Flash|Interactive"},                    // 169
    {"util_draw2sym@",                    "000000", 161,  620,   0,  1, 0, "CAM|Utilities|Draw To Symbol"},                                // 170
    {"util_autodraw2flash@",              "000000", 162,  661,   0,  1, 0, "CAM|Utilities|Draws To Flash|Automatic"},                      // 171
    {"util_draw2border@",                 "000000", 163,  621,   0,  1, 0, "CAM|Utilities|Draw To One-Up Border"},                         // 172
    {"util_bpart_create@",                "000000", 165,  655,   0,  1, 0, "CAM|Utilities|Build Part"},                                    // 173
    {"util_drill_create@",                "000000", 166,  622,   0,  1, 0, "NCED|Utilities|Create Drill"},                                 // 174
    {"util_remove_covered_data@",         "000000", 167,  608,   0,  1, 0, "CAM|Utilities|Data Optimization|Remove Covered Data"},         // 175
    {"util_padremoval@",                  "000000", 168,  643,   0,  1, 0, "CAM|Utilities|Data Optimization|Remove Isolated Pads"},        // 176
    {"util_removeredun@",                 "000000", 169,  644,   0,  1, 0, "CAM|Utilities|Data Optimization|Remove Redundant Pads"},       // 177
    {"util_silk@",                        "000000", 171,  642,   0,  1, 0, "CAM|Utilities|Clear Silkscreen"},                              // 178
    {"util_teardrop@",                    "000000", 174,  641,   0,  1, 0, ""},                                                            // 179
    {"util_teardrp1@",                    "000000", 177,  648,   0,  1, 0, "CAM|Utilities|Teardrop"},                                      // 180
    {"util_copper@",                      "000000", 178,  1023,  0,  1, 0, "CAM|Analysis|Copper Area"},                                    // 181
    {"util_panelcopper@",                 "000000", 179,  1029,  0,  1, 0, "Panel|Analysis|Copper Area"},                                  // 182
    {"util_drc@",                         "000000", 180,  1020,  0,  1, 0, "CAM|Analysis|DRC"},                                            // 183
    {"util_drchisto@",                    "000000", 181,  1021,  0,  1, 0, "CAM|Analysis|DRC Histogram"},                                  // 184
    {"util_over_under@",                  "000000", 182,  618,   0,  1, 0, "CAM|Utilities|Over/Under Size"},                               // 185
    {"dfm_solder_bridges@",               "000000", 183,  1003,  0,  1, 0, "CAM|Analysis|Find Solder Bridges"},                            // 186
    {"nc_edit_move_milltab@",             "000000", 184,  1251,  0,  1, 0, "NCED|Edit|Move Tab"},                                          // 187
    {"nc_edit_delete_millvtx@",           "000000", 185,  1252,  0,  1, 0, "NCED|Edit|Delete Vtx"},                                        // 188
    {"nc_edit_move_millvtx@",             "000000", 186,  1253,  0,  1, 0, "NCED|Edit|Move Vtx"},                                          // 189
    {"nc_edit_add_millvtx@",              "000000", 187,  1254,  0,  1, 0, "NCED|Edit|Add Vtx"},                                           // 190
    {"nc_edit_delete_millseg@",           "000000", 188,  1255,  0,  1, 0, "NCED|Edit|Delete Seg"},                                        // 191
    {"nc_add_mill_path@",                 "000000", 189,  1210,  0,  1, 0, "NCED|Add|Mill Path"},                                          // 192
    {"nc_add_optional_stop@",             "000000", 190,  1214,  0,  1, 0, "NCED|Add|Optional Stop"},                                      // 193
    {"nc_add_operator_msg@",              "000000", 191,  1215,  0,  1, 0, "NCED|Add|Operator Message"},                                   // 194
    {"table_devices@",                    "000000", 192,  710,   0,  1, 0, "CAM|Tables|GenCAD Devices"},                                   // 195
    {"table_board_attributes@",           "000000", 193,  711,   0,  1, 0, "CAM|Tables|Board Attributes"},                                 // 196
    {"edit_panel_attributes@",            "000000", 194,  385,   0,  1, 0, "Panel|Edit|Change|Panel Attributes"},                          // 197
    {"table_footprint_attributes@",       "000000", 195,  712,   0,  1, 0, "Part|Tables|Footprint Attributes"},                            // 198
    {"edit_attributes_component@",        "000000", 196,  380,   0,  1, 0, "CAM|Edit|Change|Attributes|Components"},                       // 199
    {"edit_attributes_net@",              "000000", 197,  381,   0,  1, 0, "CAM|Edit|Change|Attributes|Nets"},                             // 200
    {"nc_add_drill_hit@",                 "000000", 1009, 1206,  0,  1, 0, "NCED|Add|Drill Hit"},                                          // 201
    {"util_drill_addhit@",                "000000", 1009, 1206,  0,  1, 0, "NCED|Add|Drill Hit"},                                          // 202
    {"nc_add_drilled_circle@",            "000000", 198,  1207,  0,  1, 0, "NCED|Add|Drill Circle"},                                       // 203
    {"nc_add_drilled_slot@",              "000000", 199,  1208,  0,  1, 0, "NCED|Add|Drill Slot"},                                         // 204
    {"nc_add_milled_circle@",             "000000", 201,  1211,  0,  1, 0, "NCED|Add|Mill Circle"},                                        // 205
    {"nc_add_milled_slot@",               "000000", 202,  1212,  0,  1, 0, "NCED|Add|Mill Slot"},                                          // 206
    {"nc_add_mill_tab@",                  "000000", 1015, 1213,  0,  1, 0, "NCED|Add|Mill Tab"},                                           // 207
    {"nc_edit_change_compensation@",      "000000", 203,  1260,  0,  1, 0, "NCED|Edit|Change|Compensation"},                               // 208
    {"nc_edit_change_pilot_holes@",       "000000", 204,  1261,  0,  1, 0, "NCED|Edit|Change|Pilot Holes"},                                // 209
    {"nc_edit_change_tool@",              "000000", 205,  1262,  0,  1, 0, "NCED|Edit|Change|Tool"},                                       // 210
    {"nc_show_mill_moves@",               "000000", 1108, 1256,  -1, 0, 0, ""},                                                            // 211
    {"nc_show_drill_moves@",              "000000", 1109, 1257,  -1, 0, 0, ""},                                                            // 212
    {"nc_change_drill_order@",            "000000", 1110, 1233,  0,  0, 0, "NCED|Edit|Change|Drill Order"},                                // 213
    {"nc_change_drill_first_last@",       "000000", 1111, 1264,  0,  0, 0, "NCED|Edit|Change|Drill First/Last"},                           // 214
    {"nc_change_mill_first_last@",        "000000", 1112, 1280,  0,  0, 0, "NCED|Edit|Change|Mill First/Last"},                            // 215
    {"nc_change_explode_SR@",             "000000", 1113, 1265,  0,  1, 0, "NCED|Edit|Change|Explode|Step and Repeated NC Data"},          // 216
    {"nc_change_explode_Merge@",          "000000", 1114, 1266,  -1, 0, 0, ""},                                                            // 217
    {"nc_change_mill_order@",             "000000", 1115, 1234,  0,  0, 0, "NCED|Edit|Change|Mill Order"},                                 // 218
    {"nc_sort_mill_paths@",               "000000", 1060, 1232,  0,  0, 0, "NCED|Utilities|Sort Mill Paths"},                              // 219
    {"mill_tabs@",                        "000000", 1015, 1213,  0,  1, 0, "NCED|Add|Mill Tab"},                                           // 220
    {"file_print@",                       "000000", 463,  150,   0,  1, 0, "CAM|File|Print|Print Display"},                                // 221
    {"file_print@",                       "000000", 463,  152,   0,  1, 0, "Part|File|Print"},                                             // 222
    {"file_print@",                       "000000", 463,  153,   0,  1, 0, "Cap|File|Print"},                                              // 223
    {"file_print@",                       "000000", 463,  154,   0,  1, 0, "Symbol|File|Print"},                                           // 224
    {"print_setup@",                      "000001", 206,  155,   0,  1, 0, "CAM|File|Print|Setup Printer"},                                // 225
    {"print_plot@",                       "000001", 207,  156,   0,  1, 0, "CAM|File|Print|Print"},                                        // 226
    {"util_quickpart@",                   "000000", 208,  660,   0,  1, 0, "CAM|Utilities|Quick Part"},                                    // 227
    {"begin_draw2custom@",                "000000", 209,  609,   0,  1, 0, "CAM|Utilities|Draw To Custom"},                                // 228
    {"draw2flashauto@",                   "000000", 210,  662,   0,  1, 0, ""},                                                            // 229
    {"refresh_symbols@",                  "000000", 211,  118,   0,  1, 0, "Panel|File|Refresh Symbols"},                                  // 230
    {"query_testpt@",                     "000000", 212,  507,   0,  1, 0, "FPED|Info|Query|Test Point"},                                  // 231
    {"query_tfpin@",                      "000000", 213,  508,   0,  1, 0, "BNED|Info|Query|Fixture Probe"},                               // 232
    {"query_stiffener@",                  "000000", 214,  499,   0,  1, 0, "BNED|Info|Query|Stiffener"},                                   // 233
    {"report_testpt@",                    "000000", 215,  542,   0,  1, 0, "FPED|Info|Report|Test Point"},                                 // 234
    {"add_testpt@",                       "000000", 216,  1169,  0,  1, 0, "FPED|Add|Test Points"},                                        // 235
    {"edit_movetestpt@",                  "000000", 218,  1153,  0,  1, 0, "BNED|Edit|Move|Test Point"},                                   // 236
    {"edit_movealignpt@",                 "000000", 219,  1154,  0,  1, 0, ""},                                                            // 237
    {"edit_movetfpin@",                   "000000", 220,  1130,  0,  1, 0, "BNED|Edit|Move|Fixture Probe"},                                // 238
    {"edit_deltestpt@",                   "000000", 221,  1155,  0,  1, 0, "BNED|Edit|Delete|Test Point"},                                 // 239
    {"edit_delalignpt@",                  "000000", 222,  1156,  0,  1, 0, ""},                                                            // 240
    {"edit_deltfpin@",                    "000000", 223,  1128,  0,  1, 0, "BNED|Edit|Delete|Fixture Probe"},                              // 241
    {"edit_delstiffener@",                "000000", 224,  1129,  0,  1, 0, "BNED|Edit|Delete|Stiffener"},                                  // 242
    {"add_probot_marker@",                "000000", 225,  1168,  0,  1, 0, "FPED|Add|Alignment Pins"},                                     // 243
    {"bn_addbotpin@",                     "000000", 226,  1101,  0,  1, 0, "BNED|Add|Fixture Probes|On Bottom Fixture"},                   // 244
    {"bn_addtoppin@",                     "000000", 227,  1100,  0,  1, 0, "BNED|Add|Fixture Probes|On Top Fixture"},                      // 245
    {"bn_addtoptool@",                    "000000", 228,  1102,  0,  1, 0, "BNED|Add|Stiffener|On Top Fixture"},                           // 246
    {"bn_addbottool@",                    "000000", 230,  1103,  0,  1, 0, "BNED|Add|Stiffener|On Bottom Fixture"},                        // 247
    {"bn_stagger@",                       "000000", 234,  1110,  0,  1, 0, "BNED|Edit|Reverse Test Points Staggering"},                    // 248
    {"bn_movebotfixture@",                "000000", 235,  1113,  0,  1, 0, "BNED|Edit|Change|Fixture Origin|Bottom Fixture"},              // 249
    {"bn_chgstiffener@",                  "000000", 236,  1117,  0,  1, 0, "BNED|Edit|Change|Stiffener"},                                  // 250
    {"bn_chgtestpin@",                    "000000", 237,  1116,  0,  1, 0, "BNED|Edit|Change|Fixture Probe"},                              // 251
    {"bn_movetopfixture@",                "000000", 238,  1112,  0,  1, 0, "BNED|Edit|Change|Fixture Origin|Top Fixture"},                 // 252
    {"bn_movebothfixture@",               "000000", 239,  1114,  0,  1, 0, "BNED|Edit|Change|Fixture Origin|Both Fixtures"},               // 253
    {"edit_chamfer@",                     "000000", 240,  1271,  0,  1, 0, "CAM|Edit|Line Change|Chamfer"},                                // 254
    {"edit_fillet@",                      "000000", 241,  1272,  0,  1, 0, "CAM|Edit|Line Change|Fillet"},                                 // 255
    {"nc_edit_chamfer@",                  "000000", 242,  1273,  0,  1, 0, "NCED|Edit|Change|Mill Path|Chamfer"},                          // 256
    {"nc_edit_fillet@",                   "000000", 243,  1274,  0,  1, 0, "NCED|Edit|Change|Mill Path|Fillet"},                           // 257
    {"nc_edit_move_plunge_extract@",      "000000", 244,  1275,  0,  1, 0, "NCED|Edit|Change|Mill Path|Plunge/Extract"},                   // 258
    {"nc_change_path_properties@",        "000000", 245,  1202,  0,  1, 0, "NCED|Edit|Change|Path Properties"},                            // 259
    {"nc_edit_addvtxatintersection@",     "000000", 246,  1276,  0,  1, 0, "NCED|Edit|Change|Mill Path|Add Vtx at Intersection"},          // 260
    {"nc_edit_segments_to_arcs@",         "000000", 247,  1278,  0,  1, 0, "NCED|Edit|Change|Mill Path|Segments To Arcs"},                 // 261
    {"nc_edit_change_mill_tab@",          "000000", 248,  1205,  0,  1, 0, "NCED|Edit|Change|Mill Tab"},                                   // 262
    {"nc_edit_change_path_dir@",          "000000", 249,  1203,  0,  1, 0, "NCED|Edit|Change|Path Direction"},                             // 263
    {"nc_edit_change_drill_hit@",         "000000", 250,  1204,  0,  1, 0, "NCED|Edit|Change|Drill Hit"},                                  // 264
    {"nc_edit_delete_mill_tab@",          "000000", 251,  1201,  0,  1, 0, "NCED|Edit|Delete Tab"},                                        // 265
    {"nc_utils_offset_mill_path@",        "000000", 252,  1230,  0,  1, 0, "NCED|Utilities|Offset Mill Path"},                             // 266
    {"offset@",                           "000000", 170,  0,     -1, 1, 0, ""},                                                            // 267
    {"util_paneled@",                     "000000", 253,  607,   0,  1, 0, "CAM|Utilities|Panelization|Panel Editor"},                     // 268
    {"util_symboled@",                    "000000", 254,  606,   0,  1, 0, "Panel|Tools|Symbol Editor"},                                   // 269
    {"change_variable_text@",             "000000", 255,  349,   0,  1, 0, "Symbol|Edit|Change|Variable Text Style and Contents"},         // 270
    {"add_variable_text@",                "000000", 256,  228,   0,  1, 0, "Symbol|Add|Variable Text"},                                    // 271
    {"add_drill_sequence@",               "000000", 257,  229,   0,  1, 0, "Symbol|Add|Drill Sequence"},                                   // 272
    {"add_symbol@",                       "000000", 258,  265,   0,  1, 0, "Panel|Add|Symbol"},                                            // 273
    {"add_symbol_drill@",                 "000000", 259,  230,   0,  1, 0, "Symbol|Add|Drill"},                                            // 274
    {"add_symbol_border@",                "000000", 260,  231,   0,  1, 0, "Symbol|Add|Border"},                                           // 275
    {"edit_change_drill_seq@",            "000000", 261,  383,   0,  1, 0, "Symbol|Edit|Change|Drill Sequence"},                           // 276
    {"edit_change_symbol_drill@",         "000000", 262,  384,   0,  1, 0, "Symbol|Edit|Change|Symbol Drill"},                             // 277
    {"query_drill_seq@",                  "000000", 263,  498,   0,  1, 0, "Symbol|Info|Query|Drill Sequence"},                            // 278
    {"query_symbol_drill@",               "000000", 264,  497,   0,  1, 0, "Symbol|Info|Query|Drill"},                                     // 279
    {"add_border@",                       "000000", 265,  267,   0,  1, 0, "CAM|Add|Border"},                                              // 280
    {"edit_spin_image@",                  "000000", 266,  389,   0,  1, 0, "Panel|Edit|Spin Image"},                                       // 281
    {"setdcode@",                         "100000", 172,  10000, 1,  1, 0, ""},                                                            // 282
    {"setlayer@",                         "100000", 173,  10001, 1,  1, 0, ""},                                                            // 283
    {"setpadstack@",                      "100000", 267,  10002, 1,  1, 0, ""},                                                            // 284
    {"setunit@",                          "100000", 175,  10003, 1,  1, 0, ""},                                                            // 285
    {"setresolution@",                    "100000", 176,  10004, 1,  1, 0, ""},                                                            // 286
    {"setgridvis@",                       "100000", 268,  10005, 1,  1, 0, ""},                                                            // 287
    {"setgridsnap@",                      "100000", 269,  10006, 1,  1, 0, ""},                                                            // 288
    {"setgrid@",                          "122000", 270,  10007, 1,  1, 0, ""},                                                            // 289
    {"setsnap@",                          "100000", 271,  10008, 1,  1, 0, ""},                                                            // 290
    {"setsnapdist@",                      "100000", 272,  10009, 1,  1, 0, ""},                                                            // 291
    {"setvmfill@",                        "100000", 273,  10010, 1,  1, 0, ""},                                                            // 292
    {"setvmtrans@",                       "100000", 274,  10011, 1,  1, 0, ""},                                                            // 293
    {"setnetextract@",                    "100000", 275,  10014, 1,  1, 0, ""},                                                            // 294
    {"importgbrfile@",                    "122001", 276,  10017, 1,  1, 0, ""},                                                            // 295
    {"edit_aperture@",                    "112211", 277,  10023, 1,  1, 0, ""},                                                            // 296
    {"edit_layer@",                       "111111", 278,  10024, 1,  1, 0, ""},                                                            // 297
    {"textfullheight@",                   "200000", 231,  10031, 1,  1, 0, ""},                                                            // 298
    {"setsavefile@",                      "000000", 200,  0,     -1, 1, 0, ""},                                                            // 299
    {"hpgl_in@",                          "122001", 280,  10036, 1,  1, 0, ""},                                                            // 300
    {"newlibitem@",                       "000000", 281,  10048, 1,  1, 0, ""},                                                            // 301
    {"addcomp@",                          "000000", 282,  10022, 1,  1, 0, ""},                                                            // 302
    {"addtext@",                          "222201", 283,  10050, 1,  1, 0, ""},                                                            // 303
    {"exportgbrfile@",                    "110001", 284,  10055, 1,  1, 0, ""},                                                            // 304
    {"set_over_under@",                   "112110", 285,  10065, 1,  1, 0, ""},                                                            // 305
    {"deletelibitem@",                    "100001", 286,  10072, 1,  1, 0, ""},                                                            // 306
    {"read_gapfile@",                     "100001", 287,  10028, 1,  1, 0, ""},                                                            // 307
    {"export_netlist@",                   "100001", 288,  10087, 1,  1, 0, ""},                                                            // 308
    {"drill_setup@",                      "121000", 289,  10088, 1,  1, 1, ""},                                                            // 309
    {"drill_sort@",                       "222200", 290,  10092, 1,  1, 0, ""},                                                            // 310
    {"setfilmbox@",                       "222200", 291,  10090, 1,  1, 0, ""},                                                            // 311
    {"drill_sort_set@",                   "112100", 292,  10093, 1,  1, 0, ""},                                                            // 312
    {"polypatoffset@",                    "120000", 293,  10101, 1,  1, 0, ""},                                                            // 313
    {"polypatstep@",                      "120000", 294,  10102, 1,  1, 0, ""},                                                            // 314
    {"edit_scale@",                       "111100", 295,  10104, 1,  1, 0, ""},                                                            // 315
    {"edit_padstackname@",                "100001", 217,  0,     -1, 1, 0, ""},                                                            // 316
    {"panel_dimension@",                  "220000", 296,  10113, 1,  1, 0, ""},                                                            // 317
    {"panel_spacing@",                    "222210", 297,  10114, 1,  1, 0, ""},                                                            // 318
    {"panel_outline@",                    "111200", 298,  10115, 1,  1, 0, ""},                                                            // 319
    {"drc_padpad@",                       "112001", 299,  10135, 1,  1, 0, ""},                                                            // 320
    {"drc_trkpad@",                       "112001", 300,  10134, 1,  1, 0, ""},                                                            // 321
    {"drc_trktrk@",                       "112001", 301,  10133, 1,  1, 0, ""},                                                            // 322
    {"drc_outline@",                      "111201", 302,  10136, 1,  1, 0, ""},                                                            // 323
    {"drc_mintrk@",                       "112001", 303,  10137, 1,  1, 0, ""},                                                            // 324
    {"drc_minpad@",                       "112001", 304,  10138, 1,  1, 0, ""},                                                            // 325
    {"drchisto_setdata@",                 "112210", 305,  10147, 1,  1, 0, ""},                                                            // 326
    {"export_netlistb@",                  "100001", 306,  10156, 1,  1, 0, ""},                                                            // 327
    {"copper@",                           "221200", 307,  10159, 1,  1, 0, ""},                                                            // 328
    {"report_copper_save@",               "221201", 308,  10160, 1,  1, 0, ""},                                                            // 329
    {"file_merge@",                       "220001", 309,  10168, 1,  1, 0, ""},                                                            // 330
    {"setnetname@",                       "000001", 310,  10169, 1,  1, 0, ""},                                                            // 331
    {"setopenfile@",                      "000001", 311,  10019, 1,  1, 0, ""},                                                            // 332
    {"setsaveasfile@",                    "000001", 312,  10021, 1,  1, 0, ""},                                                            // 333
    {"saveaslibitem@",                    "000001", 313,  10047, 1,  1, 0, ""},                                                            // 334
    {"importipcfile@",                    "000001", 314,  10029, 1,  1, 0, ""},                                                            // 335
    {"exportipcfile@",                    "000001", 315,  10051, 1,  1, 0, ""},                                                            // 336
    {"import_netlist@",                   "000001", 316,  10086, 1,  1, 0, ""},                                                            // 337
    {"import_netlistb@",                  "000001", 317,  10155, 1,  1, 0, ""},                                                            // 338
    {"setnetextrparm@",                   "100000", 318,  10193, 1,  1, 0, ""},                                                            // 339
    {"mill_addtool@",                     "121200", 319,  10231, 1,  1, 1, ""},                                                            // 340
    {"mill_modifytool@",                  "121200", 320,  10233, 1,  1, 1, ""},                                                            // 341
    {"set_tab@",                          "122101", 321,  10240, 1,  1, 0, ""},                                                            // 342
    {"set_tab_perforation1@",             "111200", 322,  10241, 1,  1, 0, ""},                                                            // 343
    {"set_tab_angle@",                    "111200", 323,  10243, 1,  1, 0, ""},                                                            // 344
    {"ventpatoffset@",                    "120000", 324,  10255, 1,  1, 0, ""},                                                            // 345
    {"ventpatstep@",                      "120000", 325,  10256, 1,  1, 0, ""},                                                            // 346
    {"vent_offset@",                      "220000", 326,  10265, 1,  1, 0, ""},                                                            // 347
    {"change_origin@",                    "220000", 327,  10081, 1,  1, 0, ""},                                                            // 348
    {"change_gridorg@",                   "220000", 328,  10082, 1,  1, 0, ""},                                                            // 349
    {"setd2foptparm@",                    "210001", 329,  10275, 1,  1, 0, ""},                                                            // 350
    {"setd2foptparm1@",                   "211001", 330,  10276, 1,  1, 0, ""},                                                            // 351
    {"setd2fparm@",                       "122110", 331,  10277, 1,  1, 0, ""},                                                            // 352
    {"lib_setextlib@",                    "111001", 332,  10308, 1,  1, 0, ""},                                                            // 353
    {"clearsilk@",                        "112200", 333,  10325, 1,  1, 0, ""},                                                            // 354
    {"set_silk@",                         "112200", 334,  10085, 1,  1, 0, ""},                                                            // 355
    {"set_tab_perforation2@",             "112200", 335,  10242, 1,  1, 0, ""},                                                            // 356
    {"PlotLayerOffsetXY@",                "220000", 336,  10341, 1,  1, 0, ""},                                                            // 357
    {"panelcopper@",                      "221200", 337,  10377, 1,  1, 0, ""},                                                            // 358
    {"report_copper_print@",              "221200", 338,  10161, 1,  1, 0, ""},                                                            // 359
    {"clearsilk1@",                       "112201", 339,  10378, 1,  1, 0, ""},                                                            // 360
    {"set_silk1@",                        "112201", 340,  10379, 1,  1, 0, ""},                                                            // 361
    {"export_nl_setparms@",               "111101", 341,  10391, 1,  1, 0, ""},                                                            // 362
    {"edit_compo@",                       "111101", 342,  10037, 1,  1, 0, ""},                                                            // 363
    {"export_nl_writout@",                "000001", 343,  10392, 1,  1, 0, ""},                                                            // 364
    {"save_gapfile@",                     "000001", 344,  10054, 1,  1, 0, ""},                                                            // 365
    {"save_dsnfile@",                     "000001", 229,  10091, 1,  1, 0, ""},                                                            // 366
    {"textfont@",                         "000001", 345,  10040, 1,  1, 0, ""},                                                            // 367
    {"import_ostrel@",                    "000001", 346,  10035, 1,  1, 0, ""},                                                            // 368
    {"report_panelcopper_save@",          "221201", 347,  10395, 1,  1, 0, ""},                                                            // 369
    {"report_panelcopper_print@",         "221200", 348,  10396, 1,  1, 0, ""},                                                            // 370
    {"drill_setup1@",                     "121100", 349,  10411, 1,  1, 1, ""},                                                            // 371
    {"padrem_redund@",                    "000001", 350,  10416, 1,  1, 0, ""},                                                            // 372
    {"edit_refdes@",                      "000001", 351,  10073, 1,  1, 0, ""},                                                            // 373
    {"edit_devname@",                     "000001", 352,  10074, 1,  1, 0, ""},                                                            // 374
    {"edit_netname@",                     "000001", 353,  10075, 1,  1, 0, ""},                                                            // 375
    {"edit_chgtext@",                     "000001", 354,  10078, 1,  1, 0, ""},                                                            // 376
    {"edit_chgtext_contents@",            "000001", 355,  10389, 1,  1, 0, ""},                                                            // 377
    {"polyfillpattern@",                  "000001", 356,  10095, 1,  1, 0, ""},                                                            // 378
    {"polyfillmethod@",                   "000001", 357,  10103, 1,  1, 0, ""},                                                            // 379
    {"polyaddtype@",                      "000001", 358,  10199, 1,  1, 0, ""},                                                            // 380
    {"quickpart_MatchPattern@",           "111101", 359,  10445, 1,  1, 0, ""},                                                            // 381
    {"textfontface@",                     "100001", 360,  10452, 1,  1, 0, ""},                                                            // 382
    {"findpart@",                         "100001", 361,  10106, 1,  1, 0, ""},                                                            // 383
    {"openlibitem@",                      "100001", 362,  10049, 1,  1, 0, ""},                                                            // 384
    {"setup_fext@",                       "100001", 363,  10171, 1,  1, 0, ""},                                                            // 385
    {"setup_path@",                       "100001", 364,  10172, 1,  1, 0, ""},                                                            // 386
    {"merge_apfile@",                     "100001", 365,  10192, 1,  1, 0, ""},                                                            // 387
    {"drill_out@",                        "100001", 366,  10182, 1,  1, 0, ""},                                                            // 388
    {"mill_out@",                         "100001", 367,  10183, 1,  1, 0, ""},                                                            // 389
    {"textcapheight@",                    "200000", 232,  10462, 1,  1, 0, ""},                                                            // 390
    {"textheight@",                       "200000", 233,  10031, 1,  1, 0, ""},                                                            // 391
    {"textcspace@",                       "200000", 368,  10042, 1,  1, 0, ""},                                                            // 392
    {"textlspace@",                       "200000", 369,  10043, 1,  1, 0, ""},                                                            // 393
    {"polyclearance@",                    "200000", 370,  10098, 1,  1, 0, ""},                                                            // 394
    {"setwidth@",                         "200000", 371,  10150, 1,  1, 0, ""},                                                            // 395
    {"vent_borderoffset@",                "200000", 372,  10266, 1,  1, 0, ""},                                                            // 396
    {"vent_dataoffset@",                  "200000", 373,  10267, 1,  1, 0, ""},                                                            // 397
    {"drc_anringpadmask@",                "200000", 374,  10139, 1,  1, 0, ""},                                                            // 398
    {"drc_anringdrillmask@",              "200000", 375,  10140, 1,  1, 0, ""},                                                            // 399
    {"drc_anringdrillpad@",               "200000", 376,  10141, 1,  1, 0, ""},                                                            // 400
    {"file_merge_refresh@",               "220001", 377,  10463, 1,  1, 0, ""},                                                            // 401
    {"drill_setup2@",                     "121110", 378,  10510, 1,  1, 1, ""},                                                            // 402
    {"addmarker@",                        "122200", 379,  10517, 1,  1, 0, ""},                                                            // 403
    {"set_filledellipsesize@",            "221000", 380,  10522, 1,  1, 0, ""},                                                            // 404
    {"flyprobe_probotout@",               "211001", 381,  10526, 1,  1, 0, ""},                                                            // 405
    {"import_netlist_tolerance@",         "200000", 384,  10534, 1,  1, 0, ""},                                                            // 406
    {"testpt_minsizefil@",                "120000", 385,  10540, 1,  1, 0, ""},                                                            // 407
    {"padrem_redund2@",                   "200001", 386,  10541, 1,  1, 0, ""},                                                            // 408
    {"setsnapdistdb@",                    "200000", 387,  10555, 1,  1, 0, ""},                                                            // 409
    {"testpt_setsize@",                   "200000", 388,  10533, 1,  1, 0, ""},                                                            // 410
    {"setacidtrapparms@",                 "221110", 389,  10560, 1,  1, 0, ""},                                                            // 411
    {"setsliverparms@",                   "221100", 390,  10561, 1,  1, 0, ""},                                                            // 412
    {"netextract3@",                      "111100", 391,  10578, 1,  1, 0, ""},                                                            // 413
    {"gerber2mill@",                      "111100", 392,  10528, 1,  1, 1, ""},                                                            // 414
    {"set_draw2flashautoparm1@",          "111100", 393,  10500, 1,  1, 0, ""},                                                            // 415
    {"setnetcheckparms@",                 "111000", 394,  10579, 1,  1, 0, ""},                                                            // 416
    {"report_dcode_save@",                "111001", 395,  10586, 1,  1, 0, ""},                                                            // 417
    {"flyprobe_setdefadj@",               "200000", 396,  10620, 1,  1, 0, ""},                                                            // 418
    {"flyprobe_setlyradj@",               "210000", 397,  10621, 1,  1, 0, ""},                                                            // 419
    {"polyfilltoborder@",                 "000001", 398,  10622, 1,  1, 0, ""},                                                            // 420
    {"set_solderbridgeparms@",            "211000", 399,  10625, 1,  1, 0, ""},                                                            // 421
    {"set_layercompareparms1@",           "112110", 400,  10628, 1,  1, 0, ""},                                                            // 422
    {"set_layercompareparms@",            "112100", 401,  10629, 1,  1, 0, ""},                                                            // 423
    {"setacidtrapfix@",                   "100000", 402,  10639, 1,  1, 0, ""},                                                            // 424
    {"bn_view_gridsize@",                 "120000", 405,  10660, 1,  1, 0, ""},                                                            // 425
    {"bn_fixture_width@",                 "120000", 406,  10667, 1,  1, 0, ""},                                                            // 426
    {"bn_fixture_height@",                "120000", 407,  10668, 1,  1, 0, ""},                                                            // 427
    {"bn_add_newgrid@",                   "122000", 408,  10669, 1,  1, 0, ""},                                                            // 428
    {"bn_set_mindrloversize@",            "200000", 409,  10680, 1,  1, 0, ""},                                                            // 429
    {"bn_set_maxdrloversize@",            "200000", 410,  10681, 1,  1, 0, ""},                                                            // 430
    {"bn_adddrill@",                      "200000", 411,  10679, 1,  1, 0, ""},                                                            // 431
    {"setsliverfix@",                     "100000", 412,  10688, 1,  1, 0, ""},                                                            // 432
    {"set_fplib@",                        "100000", 413,  10068, 1,  1, 0, ""},                                                            // 433
    {"set_caplib@",                       "100000", 414,  10069, 1,  1, 0, ""},                                                            // 434
    {"textangle@",                        "100000", 415,  10032, 1,  1, 0, ""},                                                            // 435
    {"textmirror@",                       "100000", 416,  10033, 1,  1, 0, ""},                                                            // 436
    {"textjust@",                         "100000", 417,  10034, 1,  1, 0, ""},                                                            // 437
    {"textfitting@",                      "100000", 418,  10041, 1,  1, 0, ""},                                                            // 438
    {"textslant@",                        "100000", 419,  10385, 1,  1, 0, ""},                                                            // 439
    {"textxscale@",                       "100000", 420,  10386, 1,  1, 0, ""},                                                            // 440
    {"textvertical@",                     "100000", 421,  10387, 1,  1, 0, ""},                                                            // 441
    {"setcompo@",                         "100000", 422,  10038, 1,  1, 0, ""},                                                            // 442
    {"setortho@",                         "100000", 423,  10058, 1,  1, 0, ""},                                                            // 443
    {"setabsrel@",                        "100000", 424,  10059, 1,  1, 0, ""},                                                            // 444
    {"part_modify@",                      "100000", 425,  10062, 1,  1, 0, ""},                                                            // 445
    {"teardrop@",                         "100000", 426,  10157, 1,  1, 0, ""},                                                            // 446
    {"edit_chgdcode@",                    "100000", 427,  10077, 1,  1, 0, ""},                                                            // 447
    {"bn_fitboard@",                      "122000", 428,  10716, 1,  1, 0, ""},                                                            // 448
    {"polydeleteislands@",                "000001", 429,  10721, 1,  1, 0, ""},                                                            // 449
    {"findnet@",                          "000001", 430,  10107, 1,  1, 0, ""},                                                            // 450
    {"findfpin@",                         "000001", 431,  10298, 1,  1, 0, ""},                                                            // 451
    {"nc_set_path_feedrate@",             "200000", 432,  10760, 1,  1, 0, ""},                                                            // 452
    {"nc_set_path_circle_radius@",        "200000", 433,  10762, 1,  1, 0, ""},                                                            // 453
    {"analyze_data_in_box@",              "222200", 434,  10768, 1,  1, 0, ""},                                                            // 454
    {"analyze_data_out_box@",             "222200", 435,  10769, 1,  1, 0, ""},                                                            // 455
    {"nc_gerber_to_drill@",               "111111", 436,  10770, 1,  1, 0, ""},                                                            // 456
    {"nc_gerber_to_mill@",                "111111", 437,  10771, 1,  1, 0, ""},                                                            // 457
    {"nc_exp_mill_SM_feedrate@",          "200000", 438,  10791, 1,  1, 0, ""},                                                            // 458
    {"import_dxf_circlethreshold@",       "200000", 439,  10810, 1,  1, 0, ""},                                                            // 459
    {"import_dxf_deflinewidth@",          "200000", 440,  10811, 1,  1, 0, ""},                                                            // 460
    {"import_dxf_deftextlinewidth@",      "200000", 441,  10812, 1,  1, 0, ""},                                                            // 461
    {"import_dxf_flashthreshold@",        "200000", 442,  10813, 1,  1, 0, ""},                                                            // 462
    {"import_dxf_sectdist@",              "200000", 443,  10815, 1,  1, 0, ""},                                                            // 463
    {"testpt_genfil_minsize@",            "200000", 444,  10824, 1,  1, 0, ""},                                                            // 464
    {"nc_offset_mill_path_data@",         "210000", 445,  10861, 1,  1, 0, ""},                                                            // 465
    {"nc_set_drill_start@",               "220000", 446,  10864, 1,  1, 0, ""},                                                            // 466
    {"nc_set_drill_end@",                 "220000", 447,  10865, 1,  1, 0, ""},                                                            // 467
    {"nc_set_mill_start@",                "220000", 448,  10866, 1,  1, 0, ""},                                                            // 468
    {"nc_set_mill_end@",                  "220000", 449,  10867, 1,  1, 0, ""},                                                            // 469
    {"nc_analysis_drill_errors@",         "111120", 450,  10884, 1,  1, 0, ""},                                                            // 470
    {"netextract4@",                      "111110", 451,  10894, 1,  1, 0, ""},                                                            // 471
    {"change_backoff@",                   "200000", 452,  10895, 1,  1, 0, ""},                                                            // 472
    {"change_radius@",                    "200000", 453,  10896, 1,  1, 0, ""},                                                            // 473
    {"edit_aperture_ex@",                 "112211", 454,  10900, 1,  1, 0, ""},                                                            // 474
    {"set_derived_dcode@",                "112211", 455,  10415, 1,  1, 0, ""},                                                            // 475
    {"nc_add_drilled_text@",              "221111", 456,  10907, 1,  1, 0, ""},                                                            // 476
    {"starved_thermals_window1@",         "111100", 457,  10959, 1,  1, 0, ""},                                                            // 477
    {"starved_thermals_layer1@",          "111100", 458,  10960, 1,  1, 0, ""},                                                            // 478
    {"nc_analysis_mill_errors@",          "111100", 459,  10902, 1,  1, 0, ""},                                                            // 479
    {"starved_thermals_window2@",         "111110", 460,  10962, 1,  1, 0, ""},                                                            // 480
    {"starved_thermals_layer2@",          "111110", 461,  10963, 1,  1, 0, ""},                                                            // 481
    {"write_bitmap@",                     "222221", 462,  10970, 1,  1, 0, ""},                                                            // 482
    {"analysis_set_part2part_clear@",     "120000", 464,  10993, 1,  1, 0, ""},                                                            // 483
    {"checksilk@",                        "112101", 465,  10995, 1,  1, 0, ""},                                                            // 484
    {"checksold2elec@",                   "112101", 466,  10996, 1,  1, 0, ""},                                                            // 485
    {"setacidtrapparms1@",                "211110", 467,  11007, 1,  1, 0, ""},                                                            // 486
    {"SymDrlSpecToolSize@",               "200000", 468,  11012, 1,  1, 0, ""},                                                            // 487
    {"FirstSymDrlSpecToolSize@",          "200000", 469,  11016, 1,  1, 0, ""},                                                            // 488
    {"LastSymDrlSpecToolSize@",           "200000", 470,  11020, 1,  1, 0, ""},                                                            // 489
    {"set_panel_dimensions@",             "220000", 471,  11024, 1,  1, 0, ""},                                                            // 490
    {"set_panel_border_spacing@",         "222200", 472,  11025, 1,  1, 0, ""},                                                            // 491
    {"set_minimum_image_spacing@",        "220000", 473,  11026, 1,  1, 0, ""},                                                            // 492
    {"set_panel_symbol_loc@",             "221100", 474,  11031, 1,  1, 0, ""},                                                            // 493
    {"set_panel_image_spacing@",          "220000", 475,  11035, 1,  1, 0, ""},                                                            // 494
    {"add_panel_image@",                  "122100", 476,  11042, 1,  1, 0, ""},                                                            // 495
    {"edit_panel_image@",                 "122100", 477,  11045, 1,  1, 0, ""},                                                            // 496
    {"set_panel_vent_offsetfromedge@",    "200000", 478,  11053, 1,  1, 0, ""},                                                            // 497
    {"set_panel_vent_offsetfromimages@",  "200000", 479,  11054, 1,  1, 0, ""},                                                            // 498
    {"set_panel_vent_offsetfromsymbols@", "200000", 480,  11055, 1,  1, 0, ""},                                                            // 499
    {"set_panel_dotpatternline@",         "112220", 481,  11060, 1,  1, 0, ""},                                                            // 500
    {"set_panel_hatchpatternline@",       "112210", 483,  11063, 1,  1, 0, ""},                                                            // 501
    {"setpinholeparms@",                  "211100", 484,  11064, 1,  1, 0, ""},                                                            // 502
    {"setsliverparms1@",                  "211100", 485,  11008, 1,  1, 0, ""},                                                            // 503
    {"remove_covered_data_window@",       "211100", 486,  10704, 1,  1, 0, ""},                                                            // 504
    {"remove_covered_data_layer@",        "211100", 487,  10705, 1,  1, 0, ""},                                                            // 505
    {"add_variable_text_do@",             "222201", 488,  11071, 1,  1, 0, ""},                                                            // 506
    {"set_draw2flashautoparm2@",          "222201", 489,  10501, 1,  1, 0, ""},                                                            // 507
    {"exportPCBgbrfile@",                 "110001", 490,  11072, 1,  1, 0, ""},                                                            // 508
    {"saveaslib@",                        "110001", 491,  10044, 1,  1, 0, ""},                                                            // 509
    {"edit_compo_bkg@",                   "110001", 492,  10039, 1,  1, 0, ""},                                                            // 510
    {"drc_redunpad@",                     "110001", 493,  10145, 1,  1, 0, ""},                                                            // 511
    {"lib_setextpartlib_wmap@",           "110001", 494,  10548, 1,  1, 0, ""},                                                            // 512
    {"gerber2drill@",                     "110001", 495,  10375, 1,  1, 1, ""},                                                            // 513
    {"gerber2drill_unplated@",            "110001", 496,  10493, 1,  1, 1, ""},                                                            // 514
    {"camtek_batch@",                     "110001", 497,  10481, 1,  1, 0, ""},                                                            // 515
    {"layerset_add@",                     "110001", 498,  10571, 1,  1, 0, ""},                                                            // 516
    {"report_drc_save@",                  "111001", 499,  11073, 1,  1, 0, ""},                                                            // 517
    {"compare_bitmaps@",                  "111001", 500,  10973, 1,  1, 0, ""},                                                            // 518
    {"drillPCB_out@",                     "100001", 501,  11077, 1,  1, 0, ""},                                                            // 519
    {"millPCB_out@",                      "100001", 502,  11078, 1,  1, 0, ""},                                                            // 520
    {"drill_create@",                     "100001", 503,  10202, 1,  1, 0, ""},                                                            // 521
    {"drill_create_plated@",              "100001", 504,  10491, 1,  1, 0, ""},                                                            // 522
    {"drill_create_unplated@",            "100001", 505,  10492, 1,  1, 0, ""},                                                            // 523
    {"drill_createholes@",                "100001", 506,  10496, 1,  1, 0, ""},                                                            // 524
    {"mill_in@",                          "100001", 507,  10181, 1,  1, 0, ""},                                                            // 525
    {"drill_in@",                         "100001", 508,  10180, 1,  1, 0, ""},                                                            // 526
    {"drill_in_unplated@",                "100001", 509,  10490, 1,  1, 0, ""},                                                            // 527
    {"drc_anringpaddata@",                "100001", 510,  10195, 1,  1, 0, ""},                                                            // 528
    {"drc_anringmaskdata@",               "100001", 511,  10196, 1,  1, 0, ""},                                                            // 529
    {"drc_anringdrilldata@",              "100001", 512,  10197, 1,  1, 0, ""},                                                            // 530
    {"add_draw2custom1@",                 "100001", 513,  10709, 1,  1, 0, ""},                                                            // 531
    {"layerset_setname@",                 "100001", 514,  10569, 1,  1, 0, ""},                                                            // 532
    {"nc_segregate_drills@",              "111110", 515,  11092, 1,  1, 0, ""},                                                            // 533
    {"Draw2SymDo@",                       "121001", 516,  11111, 1,  1, 0, ""},                                                            // 534
    {"edit_chgdestlyr@",                  "100000", 517,  11114, 1,  1, 0, ""},                                                            // 535
    {"edit_chgdestlyr_cancel@",           "100000", 518,  11115, 1,  1, 0, ""},                                                            // 536
    {"edit_chgpadstk@",                   "100000", 519,  10076, 1,  1, 0, ""},                                                            // 537
    {"edit_chgpartpins@",                 "100000", 520,  10998, 1,  1, 0, ""},                                                            // 538
    {"polylayer@",                        "100000", 521,  10096, 1,  1, 0, ""},                                                            // 539
    {"polyfilldcode@",                    "100000", 522,  10097, 1,  1, 0, ""},                                                            // 540
    {"edit_removelyr@",                   "100000", 534,  10084, 1,  1, 0, ""},                                                            // 541
    {"setcopies@",                        "100000", 535,  10126, 1,  1, 0, ""},                                                            // 542
    {"setmirroraxis@",                    "100000", 536,  10127, 1,  1, 0, ""},                                                            // 543
    {"setrotationangle@",                 "100000", 537,  10128, 1,  1, 0, ""},                                                            // 544
    {"setrot100angle@",                   "100000", 538,  10464, 1,  1, 0, ""},                                                            // 545
    {"setmovecontrol@",                   "100000", 539,  10131, 1,  1, 0, ""},                                                            // 546
    {"movetolayer@",                      "100000", 540,  10132, 1,  1, 0, ""},                                                            // 547
    {"set_undostat@",                     "100000", 541,  10175, 1,  1, 0, ""},                                                            // 548
    {"set_ipc_cr@",                       "100000", 542,  10176, 1,  1, 0, ""},                                                            // 549
    {"set_refreshfonts@",                 "100000", 543,  10376, 1,  1, 0, ""},                                                            // 550
    {"panel_centerimg@",                  "100000", 544,  10543, 1,  1, 0, ""},                                                            // 551
    {"drill_firstlast@",                  "100000", 545,  10146, 1,  1, 0, ""},                                                            // 552
    {"setpolarity@",                      "100000", 546,  10148, 1,  1, 0, ""},                                                            // 553
    {"setendcap@",                        "100000", 547,  10149, 1,  1, 0, ""},                                                            // 554
    {"settoplayer@",                      "100000", 548,  10152, 1,  1, 0, ""},                                                            // 555
    {"layer_alloff@",                     "100000", 549,  10154, 1,  1, 0, ""},                                                            // 556
    {"seteditdraw@",                      "100000", 550,  10162, 1,  1, 0, ""},                                                            // 557
    {"seteditflash@",                     "100000", 551,  10163, 1,  1, 0, ""},                                                            // 558
    {"seteditcmp@",                       "100000", 552,  10303, 1,  1, 0, ""},                                                            // 559
    {"seteditvia@",                       "100000", 553,  10302, 1,  1, 0, ""},                                                            // 560
    {"seteditdrill@",                     "100000", 554,  10236, 1,  1, 0, ""},                                                            // 561
    {"seteditmill@",                      "100000", 555,  10237, 1,  1, 0, ""},                                                            // 562
    {"set_polyraster_filter@",            "100000", 556,  10425, 1,  1, 0, ""},                                                            // 563
    {"set_polyvector_filter@",            "100000", 557,  10426, 1,  1, 0, ""},                                                            // 564
    {"set_polyoutline_filter@",           "100000", 558,  10427, 1,  1, 0, ""},                                                            // 565
    {"set_textstroked_filter@",           "100000", 559,  10428, 1,  1, 0, ""},                                                            // 566
    {"set_texttruetype_filter@",          "100000", 560,  10429, 1,  1, 0, ""},                                                            // 567
    {"reset_composite@",                  "100000", 561,  10177, 1,  1, 0, ""},                                                            // 568
    {"mill_deletetool@",                  "100000", 562,  10232, 1,  1, 1, ""},                                                            // 569
    {"ventfilldcode@",                    "100000", 563,  10252, 1,  1, 0, ""},                                                            // 570
    {"vent_borderlayer@",                 "100000", 564,  10261, 1,  1, 0, ""},                                                            // 571
    {"vent_layera@",                      "100000", 565,  10262, 1,  1, 0, ""},                                                            // 572
    {"vent_layerb@",                      "100000", 566,  10263, 1,  1, 0, ""},                                                            // 573
    {"vent_dcode@",                       "100000", 567,  10264, 1,  1, 0, ""},                                                            // 574
    {"set_drill_tool@",                   "100000", 568,  10283, 1,  1, 0, ""},                                                            // 575
    {"backup_stat@",                      "100000", 569,  10178, 1,  1, 0, ""},                                                            // 576
    {"backup_intrvl@",                    "100000", 570,  10179, 1,  1, 0, ""},                                                            // 577
    {"view_panel@",                       "100000", 571,  10201, 1,  1, 0, ""},                                                            // 578
    {"view_drillpath@",                   "100000", 572,  10221, 1,  1, 0, ""},                                                            // 579
    {"view_setmrgedb@",                   "100000", 573,  10203, 1,  1, 0, ""},                                                            // 580
    {"drc_plateddrilltocopper@",          "112000", 482,  10910, 1,  1, 0, ""},                                                            // 581
    {"drc_drltrk@",                       "112000", 482,  10910, 1,  1, 0, ""},                                                            // 582
    {"view_setpartcentroid@",             "100000", 574,  10204, 1,  1, 0, ""},                                                            // 583
    {"view_setpstkmarker@",               "100000", 575,  10305, 1,  1, 0, ""},                                                            // 584
    {"view_setmarker@",                   "100000", 576,  10306, 1,  1, 0, ""},                                                            // 585
    {"view_setpartoutline@",              "100000", 577,  10483, 1,  1, 0, ""},                                                            // 586
    {"view_setpartoutlinetop@",           "100000", 578,  10484, 1,  1, 0, ""},                                                            // 587
    {"view_setpartoutlinebottom@",        "100000", 579,  10485, 1,  1, 0, ""},                                                            // 588
    {"view_minrepaint@",                  "100000", 580,  10209, 1,  1, 0, ""},                                                            // 589
    {"view_minrepaint_all@",              "100000", 581,  11097, 1,  1, 0, ""},                                                            // 590
    {"view_setpartcentroid_all@",         "100000", 582,  11098, 1,  1, 0, ""},                                                            // 591
    {"view_setmrgedb_all@",               "100000", 583,  11099, 1,  1, 0, ""},                                                            // 592
    {"view_panel_all@",                   "100000", 584,  11100, 1,  1, 0, ""},                                                            // 593
    {"view_setpstkmarker_all@",           "100000", 585,  11101, 1,  1, 0, ""},                                                            // 594
    {"view_settoptestpt_all@",            "100000", 586,  11102, 1,  1, 0, ""},                                                            // 595
    {"view_setbottestpt_all@",            "100000", 587,  11103, 1,  1, 0, ""},                                                            // 596
    {"view_setthrutestpt_all@",           "100000", 588,  11104, 1,  1, 0, ""},                                                            // 597
    {"view_setpartoutlinetop_all@",       "100000", 589,  11105, 1,  1, 0, ""},                                                            // 598
    {"view_setpartoutlinebottom_all@",    "100000", 590,  11106, 1,  1, 0, ""},                                                            // 599
    {"view_nc_annotate_mill@",            "100000", 591,  11107, 1,  1, 0, ""},                                                            // 600
    {"view_nc_annotate_drill@",           "100000", 592,  11108, 1,  1, 0, ""},                                                            // 601
    {"set_SMTOnly@",                      "100000", 593,  10608, 1,  1, 0, ""},                                                            // 602
    {"explode_FillCustPoly@",             "100000", 594,  10615, 1,  1, 0, ""},                                                            // 603
    {"find_drctype@",                     "100000", 595,  10212, 1,  1, 0, ""},                                                            // 604
    {"set_pintype@",                      "100000", 596,  10304, 1,  1, 0, ""},                                                            // 605
    {"set_plotsteprepeat@",               "100000", 597,  10307, 1,  1, 0, ""},                                                            // 606
    {"set_adddrill@",                     "100000", 598,  10309, 1,  1, 1, ""},                                                            // 607
    {"set_fromdrill@",                    "100000", 599,  10310, 1,  1, 1, ""},                                                            // 608
    {"set_todrill@",                      "100000", 600,  10311, 1,  1, 1, ""},                                                            // 609
    {"import_quadrant_arc@",              "100000", 601,  10320, 1,  1, 0, ""},                                                            // 610
    {"import_photo_expose@",              "100000", 602,  10316, 1,  1, 0, ""},                                                            // 611
    {"export_photo_expose@",              "100000", 603,  10317, 1,  1, 0, ""},                                                            // 612
    {"export_include_cr@",                "100000", 604,  10322, 1,  1, 0, ""},                                                            // 613
    {"import_ignore_same_arc_end@",       "100000", 605,  10321, 1,  1, 0, ""},                                                            // 614
    {"export_include_hdr_comments@",      "100000", 606,  10453, 1,  1, 0, ""},                                                            // 615
    {"expdrl_generate_Tools@",            "100000", 607,  10458, 1,  1, 0, ""},                                                            // 616
    {"expmill_generate_Tools@",           "100000", 608,  10459, 1,  1, 0, ""},                                                            // 617
    {"expdrl_generate_Header@",           "100000", 609,  10460, 1,  1, 0, ""},                                                            // 618
    {"expmill_generate_Header@",          "100000", 610,  10461, 1,  1, 0, ""},                                                            // 619
    {"print_SetOrientation@",             "100000", 611,  10334, 1,  1, 0, ""},                                                            // 620
    {"print_SetPaperSize@",               "100000", 612,  10335, 1,  1, 0, ""},                                                            // 621
    {"print_SetPaperBin@",                "100000", 613,  10336, 1,  1, 0, ""},                                                            // 622
    {"view_SuppressGrphcs@",              "100000", 614,  10350, 1,  1, 0, ""},                                                            // 623
    {"view_NegateActiveLayer@",           "100000", 615,  10351, 1,  1, 0, ""},                                                            // 624
    {"EdCap_Width@",                      "100000", 616,  10278, 1,  1, 0, ""},                                                            // 625
    {"EdCap_EndCap@",                     "100000", 617,  10279, 1,  1, 0, ""},                                                            // 626
    {"EdCap_Polarity@",                   "100000", 618,  10280, 1,  1, 0, ""},                                                            // 627
    {"EdCap_Ok@",                         "100000", 619,  10282, 1,  1, 0, ""},                                                            // 628
    {"Set_D2fCont@",                      "100000", 620,  10285, 1,  1, 0, ""},                                                            // 629
    {"panel_mode@",                       "100000", 621,  10373, 1,  1, 0, ""},                                                            // 630
    {"gerber2mill_set_fix_errors@",       "100000", 622,  10968, 1,  1, 1, ""},                                                            // 631
    {"export_swapaxes@",                  "100000", 623,  10382, 1,  1, 0, ""},                                                            // 632
    {"setfilmboxorigin@",                 "100000", 624,  10400, 1,  1, 0, ""},                                                            // 633
    {"quickpart_SetPinInLine@",           "100000", 625,  10447, 1,  1, 0, ""},                                                            // 634
    {"view_backside@",                    "100000", 626,  10480, 1,  1, 0, ""},                                                            // 635
    {"view_rotate@",                      "100000", 627,  10487, 1,  1, 0, ""},                                                            // 636
    {"export_filmsize@",                  "100000", 628,  10489, 1,  1, 0, ""},                                                            // 637
    {"part_backside@",                    "100000", 629,  10503, 1,  1, 0, ""},                                                            // 638
    {"setturn100angle@",                  "100000", 630,  10504, 1,  1, 0, ""},                                                            // 639
    {"edit_layerreorder@",                "100000", 631,  10509, 1,  1, 0, ""},                                                            // 640
    {"delmarker@",                        "100000", 632,  10518, 1,  1, 0, ""},                                                            // 641
    {"currentmarker@",                    "100000", 633,  10520, 1,  1, 0, ""},                                                            // 642
    {"set_polygon_sectorize_angle@",      "100000", 634,  10535, 1,  1, 0, ""},                                                            // 643
    {"import_default_polarity@",          "100000", 635,  10536, 1,  1, 0, ""},                                                            // 644
    {"layerset_delete@",                  "100000", 636,  10572, 1,  1, 0, ""},                                                            // 645
    {"layerset_view@",                    "100000", 637,  10575, 1,  1, 0, ""},                                                            // 646
    {"layerset_setThruDrill@",            "100000", 638,  10576, 1,  1, 0, ""},                                                            // 647
    {"drc_Set_Trk2Trk_Val@",              "120000", 639,  11130, 1,  1, 0, ""},                                                            // 648
    {"drc_Set_Trk2Pad_Val@",              "120000", 640,  11131, 1,  1, 0, ""},                                                            // 649
    {"drc_Set_Pad2Pad_Val@",              "120000", 641,  11132, 1,  1, 0, ""},                                                            // 650
    {"drc_Set_Outline_Val@",              "120000", 642,  11133, 1,  1, 0, ""},                                                            // 651
    {"drc_Set_MinTrk_Val@",               "120000", 643,  11134, 1,  1, 0, ""},                                                            // 652
    {"drc_Set_MinPad_Val@",               "120000", 644,  11135, 1,  1, 0, ""},                                                            // 653
    {"drc_Set_Pad2MaskTop_Val@",          "120000", 645,  11136, 1,  1, 0, ""},                                                            // 654
    {"drc_Set_Pad2MaskBot_Val@",          "120000", 646,  11137, 1,  1, 0, ""},                                                            // 655
    {"drc_Set_Drill2Mask_Val@",           "120000", 647,  11138, 1,  1, 0, ""},                                                            // 656
    {"drc_Set_Drill2Pad_Val@",            "120000", 648,  11139, 1,  1, 0, ""},                                                            // 657
    {"drc_Set_Drill2Mask_Drill_Lyr@",     "111100", 649,  11149, 1,  1, 0, ""},                                                            // 658
    {"drc_Set_Drill2Mask_Mask_Lyr@",      "111100", 650,  11150, 1,  1, 0, ""},                                                            // 659
    {"drc_Set_Drill2Pad_Drill_Lyr@",      "111100", 651,  11151, 1,  1, 0, ""},                                                            // 660
    {"drc_Set_Drill2Pad_Pad_Lyr@",        "111100", 652,  11152, 1,  1, 0, ""},                                                            // 661
    {"drc_Set_SpChk_Drill_Lyr@",          "111100", 653,  11153, 1,  1, 0, ""},                                                            // 662
    {"drc_Set_SpChk_Copper_Lyr@",         "111100", 654,  11154, 1,  1, 0, ""},                                                            // 663
    {"drc_Delete_Drc_Lyr@",               "111100", 655,  11155, 1,  1, 0, ""},                                                            // 664
    {"drc_Add_Drc_Lyr_To_Pass@",          "111100", 656,  11156, 1,  1, 0, ""},                                                            // 665
    {"dcodescale@",                       "110000", 657,  11163, 1,  1, 0, ""},                                                            // 666
    {"setnetcheckparm@",                  "110000", 658,  10194, 1,  1, 0, ""},                                                            // 667
    {"setsectorize@",                     "110000", 659,  10030, 1,  1, 0, ""},                                                            // 668
    {"set_padrm@",                        "110000", 660,  10045, 1,  1, 0, ""},                                                            // 669
    {"edit_lmap@",                        "110000", 661,  10094, 1,  1, 0, ""},                                                            // 670
    {"polypatdcode@",                     "110000", 662,  10099, 1,  1, 0, ""},                                                            // 671
    {"polypatangle@",                     "110000", 663,  10100, 1,  1, 0, ""},                                                            // 672
    {"setcoplayer@",                      "110000", 664,  10129, 1,  1, 0, ""},                                                            // 673
    {"panel_spread@",                     "110000", 665,  10111, 1,  1, 0, ""},                                                            // 674
    {"panel_rotate@",                     "110000", 666,  10465, 1,  1, 0, ""},                                                            // 675
    {"delete_edits@",                     "110000", 667,  10109, 1,  1, 0, ""},                                                            // 676
    {"netextract@",                       "110000", 668,  10158, 1,  1, 0, ""},                                                            // 677
    {"mill_modifytoolid@",                "110000", 669,  10234, 1,  1, 1, ""},                                                            // 678
    {"ventpatdcode@",                     "110000", 670,  10253, 1,  1, 0, ""},                                                            // 679
    {"ventpatangle@",                     "110000", 671,  10254, 1,  1, 0, ""},                                                            // 680
    {"setup_fmtype@",                     "110000", 672,  10187, 1,  1, 0, ""},                                                            // 681
    {"setup_fmtunit@",                    "110000", 673,  10184, 1,  1, 0, ""},                                                            // 682
    {"setup_fmtmode@",                    "110000", 674,  10186, 1,  1, 0, ""},                                                            // 683
    {"setup_fmtzero@",                    "110000", 675,  10185, 1,  1, 0, ""},                                                            // 684
    {"drc_drillwopad@",                   "110000", 676,  10142, 1,  1, 0, ""},                                                            // 685
    {"drc_padwodrill@",                   "110000", 677,  10143, 1,  1, 0, ""},                                                            // 686
    {"import_end_of_block@",              "110000", 680,  10323, 1,  1, 0, ""},                                                            // 687
    {"export_end_of_block@",              "110000", 681,  10324, 1,  1, 0, ""},                                                            // 688
    {"import_XYmodal@",                   "110000", 682,  10318, 1,  1, 0, ""},                                                            // 689
    {"export_XYmodal@",                   "110000", 683,  10319, 1,  1, 0, ""},                                                            // 690
    {"PlotLayerPens@",                    "110000", 684,  10338, 1,  1, 0, ""},                                                            // 691
    {"view_LayerFlash@",                  "110000", 685,  10352, 1,  1, 0, ""},                                                            // 692
    {"view_LayerDraw@",                   "110000", 686,  10353, 1,  1, 0, ""},                                                            // 693
    {"AddVia_Ok@",                        "110000", 687,  10355, 1,  1, 0, ""},                                                            // 694
    {"panel_copies@",                     "110000", 688,  10372, 1,  1, 0, ""},                                                            // 695
    {"set_layermirrorstate@",             "110000", 689,  10488, 1,  1, 0, ""},                                                            // 696
    {"layer_setimagepolarity@",           "110000", 690,  10513, 1,  1, 0, ""},                                                            // 697
    {"external_map_layer2layer@",         "110000", 691,  10545, 1,  1, 0, ""},                                                            // 698
    {"external_map_layer2new@",           "110000", 692,  10546, 1,  1, 0, ""},                                                            // 699
    {"external_map_layer2none@",          "110000", 693,  10636, 1,  1, 0, ""},                                                            // 700
    {"layerset_settype@",                 "110000", 694,  10570, 1,  1, 0, ""},                                                            // 701
    {"layerset_setdrill@",                "110000", 695,  10574, 1,  1, 0, ""},                                                            // 702
    {"conv_composite2layer@",             "110000", 696,  10961, 1,  1, 0, ""},                                                            // 703
    {"edit_sym_layer@",                   "111000", 697,  11164, 1,  1, 0, ""},                                                            // 704
    {"edit_padstack@",                    "111000", 698,  10025, 1,  1, 0, ""},                                                            // 705
    {"edit_padstack_dcode@",              "111000", 699,  10468, 1,  1, 0, ""},                                                            // 706
    {"set_layer_ords@",                   "000000", 700,  11165, 1,  1, 0, ""},                                                            // 707
    {"edit_pinvia@",                      "000000", 701,  10951, 1,  1, 0, ""},                                                            // 708
    {"layer_set@",                        "000000", 702,  10056, 1,  1, 0, ""},                                                            // 709
    {"layer_kill@",                       "000000", 703,  10057, 1,  1, 0, ""},                                                            // 710
    {"update_layerbar@",                  "000000", 704,  10060, 1,  1, 0, ""},                                                            // 711
    {"update_dcodebar@",                  "000000", 705,  10061, 1,  1, 0, ""},                                                            // 712
    {"update_buttonbars@",                "000000", 706,  10482, 1,  1, 0, ""},                                                            // 713
    {"over_under@",                       "000000", 707,  10063, 1,  1, 0, ""},                                                            // 714
    {"padremoval@",                       "000000", 708,  10170, 1,  1, 0, ""},                                                            // 715
    {"teardrops@",                        "000000", 709,  10330, 1,  1, 0, ""},                                                            // 716
    {"checkpart2part@",                   "000000", 710,  10997, 1,  1, 0, ""},                                                            // 717
    {"drill_start_reassign@",             "000000", 711,  10511, 1,  1, 1, ""},                                                            // 718
    {"drill_end_reassign@",               "000000", 712,  10512, 1,  1, 1, ""},                                                            // 719
    {"drill_setlegendstosize@",           "000000", 713,  10616, 1,  1, 1, ""},                                                            // 720
    {"edit_chgtext_style@",               "000000", 714,  10388, 1,  1, 0, ""},                                                            // 721
    {"edit_chgtext_clearsel@",            "000000", 715,  10390, 1,  1, 0, ""},                                                            // 722
    {"edit_sectorize@",                   "000000", 716,  10080, 1,  1, 0, ""},                                                            // 723
    {"findcpin@",                         "000000", 717,  10108, 1,  1, 0, ""},                                                            // 724
    {"copy_to_layer@",                    "000000", 718,  10130, 1,  1, 0, ""},                                                            // 725
    {"panelization@",                     "000000", 719,  10116, 1,  1, 0, ""},                                                            // 726
    {"part_build@",                       "000000", 720,  10120, 1,  1, 0, ""},                                                            // 727
    {"part_cancel@",                      "000000", 721,  10121, 1,  1, 0, ""},                                                            // 728
    {"addcomp_ok@",                       "000000", 722,  10124, 1,  1, 0, ""},                                                            // 729
    {"addcomp_cancel@",                   "000000", 723,  10125, 1,  1, 0, ""},                                                            // 730
    {"singlenetextract@",                 "000000", 724,  10537, 1,  1, 0, ""},                                                            // 731
    {"hilite_dcode@",                     "000000", 725,  10166, 1,  1, 0, ""},                                                            // 732
    {"addprevious@",                      "000000", 726,  10164, 1,  1, 0, ""},                                                            // 733
    {"drill_new_report@",                 "000000", 727,  10495, 1,  1, 0, ""},                                                            // 734
    {"vent@",                             "000000", 728,  10250, 1,  1, 0, ""},                                                            // 735
    {"layer_alignok@",                    "000000", 729,  10083, 1,  1, 0, ""},                                                            // 736
    {"layer_aligncancel@",                "000000", 730,  10284, 1,  1, 0, ""},                                                            // 737
    {"set_pininline@",                    "000000", 731,  10295, 1,  1, 0, ""},                                                            // 738
    {"explode@",                          "000000", 732,  10079, 1,  1, 0, ""},                                                            // 739
    {"drc_deleteall@",                    "000000", 733,  10207, 1,  1, 0, ""},                                                            // 740
    {"set_over_under_percent@",           "111000", 734,  11168, 1,  1, 0, ""},                                                            // 741
    {"findsymbol@",                       "000001", 735,  11169, 1,  1, 0, ""},                                                            // 742
    {"panel_merge@",                      "000001", 736,  10112, 1,  1, 0, ""},                                                            // 743
    {"part_name@",                        "000001", 737,  10117, 1,  1, 0, ""},                                                            // 744
    {"part_dev@",                         "000001", 738,  10118, 1,  1, 0, ""},                                                            // 745
    {"part_refdes@",                      "000001", 739,  10119, 1,  1, 0, ""},                                                            // 746
    {"addcomp_dev@",                      "000001", 740,  10122, 1,  1, 0, ""},                                                            // 747
    {"addcomp_refdes@",                   "000001", 741,  10123, 1,  1, 0, ""},                                                            // 748
    {"ostrellib_in@",                     "000001", 742,  10167, 1,  1, 0, ""},                                                            // 749
    {"setbydcode@",                       "000001", 743,  10165, 1,  1, 0, ""},                                                            // 750
    {"drill_sethdrfile@",                 "000001", 744,  10210, 1,  1, 0, ""},                                                            // 751
    {"mill_sethdrfile@",                  "000001", 745,  10211, 1,  1, 0, ""},                                                            // 752
    {"drill_loadlib@",                    "000001", 746,  10205, 1,  1, 1, ""},                                                            // 753
    {"drill_savelib@",                    "000001", 747,  10206, 1,  1, 1, ""},                                                            // 754
    {"mill_loadlib@",                     "000001", 748,  10235, 1,  1, 0, ""},                                                            // 755
    {"ventfillpattern@",                  "000001", 749,  10251, 1,  1, 0, ""},                                                            // 756
    {"vent_type@",                        "000001", 750,  10260, 1,  1, 0, ""},                                                            // 757
    {"vent_galvanic@",                    "000001", 751,  10268, 1,  1, 0, ""},                                                            // 758
    {"set_pinseq@",                       "000001", 752,  10294, 1,  1, 0, ""},                                                            // 759
    {"drc_deletefile@",                   "000001", 753,  10467, 1,  1, 0, ""},                                                            // 760
    {"drc_seterrorfile@",                 "000001", 754,  10466, 1,  1, 0, ""},                                                            // 761
    {"find_drcmakelayer@",                "000001", 755,  10218, 1,  1, 0, ""},                                                            // 762
    {"export_netlist_ipc@",               "000001", 756,  10314, 1,  1, 0, ""},                                                            // 763
    {"expdrl_TrailerFile@",               "000001", 757,  10454, 1,  1, 0, ""},                                                            // 764
    {"expmill_TrailerFile@",              "000001", 758,  10455, 1,  1, 0, ""},                                                            // 765
    {"expdrl_ToolFile@",                  "000001", 759,  10456, 1,  1, 0, ""},                                                            // 766
    {"expmill_ToolFile@",                 "000001", 760,  10457, 1,  1, 0, ""},                                                            // 767
    {"report_nctool_print@",              "110000", 678,  10587, 1,  1, 0, ""},                                                            // 768
    {"report_drill_print@",               "100000", 678,  10587, 1,  1, 0, ""},                                                            // 769
    {"report_nctool_save@",               "110001", 679,  10588, 1,  1, 0, ""},                                                            // 770
    {"report_drill_save@",                "100001", 679,  10588, 1,  1, 0, ""},                                                            // 771
    {"import_netlist_pcad@",              "000001", 761,  10326, 1,  1, 0, ""},                                                            // 772
    {"import_netlist_brevik@",            "000001", 762,  10374, 1,  1, 0, ""},                                                            // 773
    {"export_netlist_pcad@",              "000001", 763,  10327, 1,  1, 0, ""},                                                            // 774
    {"import_netlist_wendrel@",           "000001", 764,  10410, 1,  1, 0, ""},                                                            // 775
    {"import_netlist_ipc356@",            "000001", 765,  10430, 1,  1, 0, ""},                                                            // 776
    {"report_net_print@",                 "100000", 766,  10591, 1,  1, 0, ""},                                                            // 777
    {"report_net_save@",                  "100001", 767,  10592, 1,  1, 0, ""},                                                            // 778
    {"report_place_print@",               "100000", 768,  10593, 1,  1, 0, ""},                                                            // 779
    {"report_place_save@",                "100001", 769,  10594, 1,  1, 0, ""},                                                            // 780
    {"report_acidtraps_print@",           "110000", 770,  10595, 1,  1, 0, ""},                                                            // 781
    {"report_acidtraps_save@",            "110001", 771,  10596, 1,  1, 0, ""},                                                            // 782
    {"report_slivers_print@",             "110000", 772,  10597, 1,  1, 0, ""},                                                            // 783
    {"report_slivers_save@",              "110001", 773,  10598, 1,  1, 0, ""},                                                            // 784
    {"set_active_drilltbl@",              "100000", 774,  10599, 1,  1, 1, ""},                                                            // 785
    {"print_allcaps@",                    "100000", 775,  10603, 1,  1, 0, ""},                                                            // 786
    {"print_allparts@",                   "100000", 776,  10604, 1,  1, 0, ""},                                                            // 787
    {"raster2vect_dcode@",                "100000", 777,  10611, 1,  1, 0, ""},                                                            // 788
    {"create_centroid_layer@",            "100000", 778,  10623, 1,  1, 0, ""},                                                            // 789
    {"view_settestpt@",                   "100000", 779,  10514, 1,  1, 0, ""},                                                            // 790
    {"view_settoptestpt@",                "100000", 780,  10582, 1,  1, 0, ""},                                                            // 791
    {"view_setbottestpt@",                "100000", 781,  10583, 1,  1, 0, ""},                                                            // 792
    {"view_setthrutestpt@",               "100000", 782,  10584, 1,  1, 0, ""},                                                            // 793
    {"alignpt_side@",                     "100000", 783,  10515, 1,  1, 0, ""},                                                            // 794
    {"flyprobe_setswapy@",                "100000", 784,  10617, 1,  1, 0, ""},                                                            // 795
    {"flyprobe_setalign@",                "100000", 785,  10618, 1,  1, 0, ""},                                                            // 796
    {"flyprobe_setraid@",                 "100000", 786,  10619, 1,  1, 0, ""},                                                            // 797
    {"report_solder_bridges_print@",      "110000", 787,  10626, 1,  1, 0, ""},                                                            // 798
    {"report_solder_bridges_save@",       "110001", 788,  10627, 1,  1, 0, ""},                                                            // 799
    {"report_layer_compare_print@",       "110000", 789,  10630, 1,  1, 0, ""},                                                            // 800
    {"report_layer_compare_save@",        "110001", 790,  10631, 1,  1, 0, ""},                                                            // 801
    {"edit_chgstiffenerdef@",             "100000", 791,  10642, 1,  1, 0, ""},                                                            // 802
    {"edit_chgtfpindef@",                 "100000", 792,  10640, 1,  1, 0, ""},                                                            // 803
    {"view_settoptf@",                    "100000", 793,  10648, 1,  1, 0, ""},                                                            // 804
    {"view_setbottf@",                    "100000", 794,  10649, 1,  1, 0, ""},                                                            // 805
    {"bn_droppin@",                       "100000", 795,  10682, 1,  1, 0, ""},                                                            // 806
    {"bn_drill@",                         "100000", 796,  10683, 1,  1, 0, ""},                                                            // 807
    {"bn_grid_init@",                     "100000", 797,  10661, 1,  1, 0, ""},                                                            // 808
    {"report_starved_thermals_print@",    "110000", 798,  10690, 1,  1, 0, ""},                                                            // 809
    {"report_starved_thermals_save@",     "110001", 799,  10691, 1,  1, 0, ""},                                                            // 810
    {"bn_grid_reset@",                    "100000", 800,  10750, 1,  1, 0, ""},                                                            // 811
    {"bn_pltlyr_init@",                   "100000", 801,  10662, 1,  1, 0, ""},                                                            // 812
    {"bn_error_init@",                    "100000", 802,  10663, 1,  1, 0, ""},                                                            // 813
    {"bn_testpin_init@",                  "100000", 803,  10664, 1,  1, 0, ""},                                                            // 814
    {"bn_stiffener_init@",                "100000", 804,  10665, 1,  1, 0, ""},                                                            // 815
    {"bn_plate_init@",                    "100000", 805,  10666, 1,  1, 0, ""},                                                            // 816
    {"bn_testpin_rebuild@",               "100000", 806,  10671, 1,  1, 0, ""},                                                            // 817
    {"bn_stiffener_rebuild@",             "100000", 807,  10672, 1,  1, 0, ""},                                                            // 818
    {"edit_segments_to_arcs@",            "100000", 808,  10299, 1,  1, 0, ""},                                                            // 819
    {"set_arc_conv_type@",                "100000", 809,  10300, 1,  1, 0, ""},                                                            // 820
    {"delete_tab@",                       "100000", 810,  10244, 1,  1, 0, ""},                                                            // 821
    {"nc_add_table@",                     "100000", 811,  10744, 1,  1, 0, ""},                                                            // 822
    {"nc_delete_table@",                  "100000", 812,  10745, 1,  1, 0, ""},                                                            // 823
    {"nc_set_path_toolref@",              "100000", 813,  10757, 1,  1, 0, ""},                                                            // 824
    {"nc_set_path_pilottoolref@",         "100000", 814,  10758, 1,  1, 0, ""},                                                            // 825
    {"nc_set_path_type@",                 "100000", 815,  10761, 1,  1, 0, ""},                                                            // 826
    {"nc_set_path_circle_side@",          "100000", 816,  10763, 1,  1, 0, ""},                                                            // 827
    {"nc_set_path_text_direction@",       "100000", 817,  10765, 1,  1, 0, ""},                                                            // 828
    {"report_drill_errors_print@",        "110000", 818,  10882, 1,  1, 0, ""},                                                            // 829
    {"report_drill_errors_save@",         "110001", 819,  10883, 1,  1, 0, ""},                                                            // 830
    {"import_netlist_ipc356A@",           "000001", 820,  10891, 1,  1, 0, ""},                                                            // 831
    {"import_netlist_format@",            "000001", 821,  10422, 1,  1, 0, ""},                                                            // 832
    {"import_netlist_univ@",              "000001", 822,  10423, 1,  1, 0, ""},                                                            // 833
    {"import_polygon_poex@",              "000001", 823,  10328, 1,  1, 0, ""},                                                            // 834
    {"import_polygon_poin@",              "000001", 824,  10329, 1,  1, 0, ""},                                                            // 835
    {"print_SetPlotter@",                 "000001", 825,  10333, 1,  1, 0, ""},                                                            // 836
    {"print_SetHeader@",                  "000001", 826,  10347, 1,  1, 0, ""},                                                            // 837
    {"print_SetOutputAllBlack@",          "000001", 827,  10605, 1,  1, 0, ""},                                                            // 838
    {"PlotLayerScale@",                   "000001", 828,  10337, 1,  1, 0, ""},                                                            // 839
    {"PlotLayerRotate@",                  "000001", 829,  10339, 1,  1, 0, ""},                                                            // 840
    {"report_mill_errors_print@",         "110000", 830,  10903, 1,  1, 0, ""},                                                            // 841
    {"report_mill_errors_save@",          "110001", 831,  10904, 1,  1, 0, ""},                                                            // 842
    {"PlotLayerMirror@",                  "000001", 832,  10906, 1,  1, 0, ""},                                                            // 843
    {"PlotLayer@",                        "000001", 833,  10342, 1,  1, 0, ""},                                                            // 844
    {"PlotLayerComposite@",               "000001", 834,  10343, 1,  1, 0, ""},                                                            // 845
    {"PlotTiled@",                        "000001", 835,  10344, 1,  1, 0, ""},                                                            // 846
    {"PlotSeparateSheets@",               "000001", 836,  10345, 1,  1, 0, ""},                                                            // 847
    {"PlotSameSheet@",                    "000001", 837,  10346, 1,  1, 0, ""},                                                            // 848
    {"PlotMultipleSeparate@",             "000001", 838,  10348, 1,  1, 0, ""},                                                            // 849
    {"PlotMultipleSame@",                 "000001", 839,  10349, 1,  1, 0, ""},                                                            // 850
    {"PlotLayerAlign@",                   "000001", 840,  10606, 1,  1, 0, ""},                                                            // 851
    {"getmousepos@",                      "000001", 841,  10359, 1,  1, 0, ""},                                                            // 852
    {"set_arlfile@",                      "000001", 842,  10360, 1,  1, 0, ""},                                                            // 853
    {"load_aperfile@",                    "000001", 843,  10361, 1,  1, 0, ""},                                                            // 854
    {"merge_aperfile@",                   "000001", 844,  10362, 1,  1, 0, ""},                                                            // 855
    {"addcomp_setpart@",                  "000001", 845,  10363, 1,  1, 0, ""},                                                            // 856
    {"settexteditor@",                    "000001", 846,  10401, 1,  1, 0, ""},                                                            // 857
    {"import_orbotech@",                  "000001", 847,  10393, 1,  1, 1, ""},                                                            // 858
    {"export_orbotech@",                  "000001", 848,  10394, 1,  1, 1, ""},                                                            // 859
    {"Auto_Import@",                      "000001", 849,  10431, 1,  1, 0, ""},                                                            // 860
    {"Auto_Import_NCData@",               "000001", 850,  10954, 1,  1, 0, ""},                                                            // 861
    {"addnotefile@",                      "000001", 851,  10432, 1,  1, 0, ""},                                                            // 862
    {"startnote@",                        "000001", 852,  10433, 1,  1, 0, ""},                                                            // 863
    {"addnoteline@",                      "000001", 853,  10434, 1,  1, 0, ""},                                                            // 864
    {"printnote@",                        "000001", 854,  10435, 1,  1, 0, ""},                                                            // 865
    {"clearnote@",                        "000001", 855,  10437, 1,  1, 0, ""},                                                            // 866
    {"copynote@",                         "000001", 856,  10438, 1,  1, 0, ""},                                                            // 867
    {"deletenote@",                       "000001", 857,  10439, 1,  1, 0, ""},                                                            // 868
    {"loadcolors@",                       "000001", 858,  10440, 1,  1, 0, ""},                                                            // 869
    {"savecolors@",                       "000001", 859,  10441, 1,  1, 0, ""},                                                            // 870
    {"quickpart_NewPattern@",             "000001", 860,  10442, 1,  1, 0, ""},                                                            // 871
    {"quickpart_SetPatternName@",         "000001", 861,  10443, 1,  1, 0, ""},                                                            // 872
    {"quickpart_ChangePatternName@",      "000001", 862,  10444, 1,  1, 0, ""},                                                            // 873
    {"quickpart_SetPinName@",             "000001", 863,  10446, 1,  1, 0, ""},                                                            // 874
    {"quickpart_SetRefDes@",              "000001", 864,  10450, 1,  1, 0, ""},                                                            // 875
    {"add_draw2custom@",                  "000001", 865,  10451, 1,  1, 0, ""},                                                            // 876
    {"external_map_layer_start@",         "000001", 866,  10544, 1,  1, 0, ""},                                                            // 877
    {"report_bom_save@",                  "000001", 868,  10590, 1,  1, 0, ""},                                                            // 878
    {"report_part2part_errors_print@",    "110000", 869,  10999, 1,  1, 0, ""},                                                            // 879
    {"report_part2part_errors_save@",     "110001", 870,  11000, 1,  1, 0, ""},                                                            // 880
    {"report_silk_errors_print@",         "110000", 871,  11001, 1,  1, 0, ""},                                                            // 881
    {"report_silk_errors_save@",          "110001", 872,  11002, 1,  1, 0, ""},                                                            // 882
    {"report_sold_errors_print@",         "110000", 873,  11003, 1,  1, 0, ""},                                                            // 883
    {"report_sold_errors_save@",          "110001", 874,  11004, 1,  1, 0, ""},                                                            // 884
    {"report_pinhole_errors_print@",      "110000", 875,  11066, 1,  1, 0, ""},                                                            // 885
    {"report_pinhole_errors_save@",       "110001", 876,  11067, 1,  1, 0, ""},                                                            // 886
    {"report_drc_save_all@",              "110001", 877,  11075, 1,  1, 0, ""},                                                            // 887
    {"change_font@",                      "110001", 878,  10607, 1,  1, 0, ""},                                                            // 888
    {"testpt_dcodefil@",                  "110001", 879,  10530, 1,  1, 0, ""},                                                            // 889
    {"flyprobe_export_probotech@",        "110001", 880,  10918, 1,  1, 0, ""},                                                            // 890
    {"nc_set_tool_cap@",                  "110001", 881,  10734, 1,  1, 0, ""},                                                            // 891
    {"nc_import_drill_pl@",               "110001", 882,  10775, 1,  1, 0, ""},                                                            // 892
    {"nc_import_drill_upl@",              "110001", 883,  10776, 1,  1, 0, ""},                                                            // 893
    {"nc_import_mill@",                   "110001", 884,  10777, 1,  1, 0, ""},                                                            // 894
    {"nc_export_data@",                   "110001", 885,  10778, 1,  1, 0, ""},                                                            // 895
    {"import_dxf@",                       "110001", 886,  10817, 1,  1, 0, ""},                                                            // 896
    {"import_cad@",                       "110001", 887,  10297, 1,  1, 0, ""},                                                            // 897
    {"report_drc_print_all@",             "110000", 888,  11076, 1,  1, 0, ""},                                                            // 898
    {"solder_bridge@",                    "110000", 889,  10696, 1,  1, 0, ""},                                                            // 899
    {"solder_bridge_layer@",              "110000", 890,  10697, 1,  1, 0, ""},                                                            // 900
    {"testpt_genfil@",                    "110000", 891,  10531, 1,  1, 0, ""},                                                            // 901
    {"bn_view_pincircle@",                "110000", 892,  10650, 1,  1, 0, ""},                                                            // 902
    {"bn_view_pinline@",                  "110000", 893,  10651, 1,  1, 0, ""},                                                            // 903
    {"bn_view_stiffener@",                "110000", 894,  10652, 1,  1, 0, ""},                                                            // 904
    {"bn_view_plate@",                    "110000", 895,  10653, 1,  1, 0, ""},                                                            // 905
    {"bn_view_grid@",                     "110000", 896,  10654, 1,  1, 0, ""},                                                            // 906
    {"bn_view_testpin@",                  "110000", 897,  10655, 1,  1, 0, ""},                                                            // 907
    {"bn_view_violation@",                "110000", 898,  10656, 1,  1, 0, ""},                                                            // 908
    {"bn_view_gridcolor@",                "110000", 899,  10657, 1,  1, 0, ""},                                                            // 909
    {"bn_view_pincolor@",                 "110000", 900,  10658, 1,  1, 0, ""},                                                            // 910
    {"bn_view_toolcolor@",                "110000", 901,  10659, 1,  1, 0, ""},                                                            // 911
    {"nc_add_tool@",                      "110000", 902,  10737, 1,  1, 0, ""},                                                            // 912
    {"nc_delete_tool@",                   "110000", 903,  10738, 1,  1, 0, ""},                                                            // 913
    {"nc_set_table_type@",                "110000", 904,  10746, 1,  1, 0, ""},                                                            // 914
    {"nc_use_compensation_tbl@",          "110000", 905,  10754, 1,  1, 0, ""},                                                            // 915
    {"nc_assign_tool_table_to_layer@",    "110000", 906,  10748, 1,  1, 0, ""},                                                            // 916
    {"report_centroid_save@",             "100001", 907,  11083, 1,  1, 0, ""},                                                            // 917
    {"plate_drill_out@",                  "100001", 908,  10600, 1,  1, 0, ""},                                                            // 918
    {"bn_add_newplt@",                    "100001", 909,  10670, 1,  1, 0, ""},                                                            // 919
    {"nc_load_table_replace@",            "100001", 910,  10739, 1,  1, 0, ""},                                                            // 920
    {"nc_load_table_overwrite@",          "100001", 911,  10740, 1,  1, 0, ""},                                                            // 921
    {"nc_load_table_ignore@",             "100001", 912,  10741, 1,  1, 0, ""},                                                            // 922
    {"nc_load_table_append@",             "100001", 913,  10742, 1,  1, 0, ""},                                                            // 923
    {"nc_save_table@",                    "100001", 914,  10743, 1,  1, 0, ""},                                                            // 924
    {"nc_set_table_name@",                "100001", 915,  10747, 1,  1, 0, ""},                                                            // 925
    {"Add_Padstack_Attr@",                "100001", 916,  10852, 1,  1, 0, ""},                                                            // 926
    {"Delete_Padstack_Attr@",             "100001", 917,  10853, 1,  1, 0, ""},                                                            // 927
    {"Edit_Padstack_Attr@",               "100001", 918,  10854, 1,  1, 0, ""},                                                            // 928
    {"export_cad_brevik@",                "100001", 919,  10869, 1,  1, 0, ""},                                                            // 929
    {"export_cad@",                       "100001", 920,  10315, 1,  1, 0, ""},                                                            // 930
    {"analysis_set_part2part_fp1@",       "100001", 921,  10989, 1,  1, 0, ""},                                                            // 931
    {"analysis_set_part2part_fp2@",       "100001", 922,  10990, 1,  1, 0, ""},                                                            // 932
    {"set_aperture@",                     "100001", 923,  11005, 1,  1, 0, ""},                                                            // 933
    {"add_panel_symbol@",                 "100001", 924,  11027, 1,  1, 0, ""},                                                            // 934
    {"report_symbol_save@",               "000001", 925,  11090, 1,  1, 0, ""},                                                            // 935
    {"report_panel_save@",                "000001", 926,  11085, 1,  1, 0, ""},                                                            // 936
    {"report_testpt_save@",               "000001", 927,  10638, 1,  1, 0, ""},                                                            // 937
    {"flyprobe_probotout2@",              "000001", 928,  10609, 1,  1, 0, ""},                                                            // 938
    {"flyprobe_export_integritest@",      "000001", 930,  10711, 1,  1, 0, ""},                                                            // 939
    {"flyprobe_export_atg@",              "000001", 931,  10710, 1,  1, 0, ""},                                                            // 940
    {"flyprobe_export_kyvex@",            "000001", 932,  10919, 1,  1, 0, ""},                                                            // 941
    {"fixture_drill_savelib@",            "000001", 933,  10601, 1,  1, 1, ""},                                                            // 942
    {"fixture_drill_loadlib@",            "000001", 934,  10602, 1,  1, 1, ""},                                                            // 943
    {"bn_add_stiffenerdef@",              "000001", 935,  10675, 1,  1, 0, ""},                                                            // 944
    {"bn_readconfig@",                    "000001", 936,  10693, 1,  1, 0, ""},                                                            // 945
    {"bn_saveconfig@",                    "000001", 937,  10694, 1,  1, 0, ""},                                                            // 946
    {"bn_export_tti@",                    "000001", 938,  10715, 1,  1, 0, ""},                                                            // 947
    {"bn_export_ect@",                    "000001", 939,  10713, 1,  1, 0, ""},                                                            // 948
    {"bn_export_circuitline@",            "000001", 940,  10712, 1,  1, 0, ""},                                                            // 949
    {"bn_export_mania@",                  "000001", 941,  10953, 1,  1, 0, ""},                                                            // 950
    {"bn_export_pdi@",                    "000001", 942,  10714, 1,  1, 0, ""},                                                            // 951
    {"export_ipc356_testpt@",             "000001", 943,  10749, 1,  1, 0, ""},                                                            // 952
    {"export_ipc356A_testpt@",            "000001", 944,  10862, 1,  1, 0, ""},                                                            // 953
    {"bn_exportcl_path@",                 "000001", 945,  10863, 1,  1, 0, ""},                                                            // 954
    {"bn_exportcl_jobname@",              "000001", 946,  10718, 1,  1, 0, ""},                                                            // 955
    {"bn_exportcl_customer@",             "000001", 947,  10719, 1,  1, 0, ""},                                                            // 956
    {"bn_exportcl_testedby@",             "000001", 948,  10720, 1,  1, 0, ""},                                                            // 957
    {"load_tab@",                         "000001", 949,  10245, 1,  1, 0, ""},                                                            // 958
    {"save_tab@",                         "000001", 950,  10246, 1,  1, 0, ""},                                                            // 959
    {"nc_load_table_new@",                "000001", 951,  10794, 1,  1, 0, ""},                                                            // 960
    {"nc_set_path_text@",                 "000001", 952,  10764, 1,  1, 0, ""},                                                            // 961
    {"nc_set_path_msg_text@",             "000001", 953,  10825, 1,  1, 0, ""},                                                            // 962
    {"nc_set_drill_text_text@",           "000001", 954,  10956, 1,  1, 0, ""},                                                            // 963
    {"nc_set_operator_msg_text@",         "000001", 955,  10820, 1,  1, 0, ""},                                                            // 964
    {"setbytoolref@",                     "000001", 956,  10880, 1,  1, 0, ""},                                                            // 965
    {"setbytabid@",                       "000001", 957,  10881, 1,  1, 0, ""},                                                            // 966
    {"export_dxf_initinfo@",              "000001", 958,  10799, 1,  1, 0, ""},                                                            // 967
    {"import_dxf_convert2cam@",           "000001", 959,  10818, 1,  1, 0, ""},                                                            // 968
    {"export_odb@",                       "000001", 960,  10983, 1,  1, 0, ""},                                                            // 969
    {"export_odb_initinfo@",              "000001", 961,  10984, 1,  1, 0, ""},                                                            // 970
    {"import_odb@",                       "000001", 962,  10980, 1,  1, 0, ""},                                                            // 971
    {"import_odb_convert2cam@",           "000001", 963,  10982, 1,  1, 0, ""},                                                            // 972
    {"Add_Device@",                       "000001", 964,  10826, 1,  1, 0, ""},                                                            // 973
    {"Delete_Device@",                    "000001", 965,  10827, 1,  1, 0, ""},                                                            // 974
    {"Edit_Device@",                      "000001", 966,  10828, 1,  1, 0, ""},                                                            // 975
    {"Change_Device_PartName@",           "000001", 967,  10829, 1,  1, 0, ""},                                                            // 976
    {"Change_Device_Type@",               "000001", 968,  10830, 1,  1, 0, ""},                                                            // 977
    {"Change_Device_Style@",              "000001", 969,  10831, 1,  1, 0, ""},                                                            // 978
    {"Change_Device_Package@",            "000001", 970,  10832, 1,  1, 0, ""},                                                            // 979
    {"Change_Device_Value@",              "000001", 971,  10833, 1,  1, 0, ""},                                                            // 980
    {"Change_Device_Tol@",                "000001", 972,  10834, 1,  1, 0, ""},                                                            // 981
    {"Change_Device_NTol@",               "000001", 973,  10835, 1,  1, 0, ""},                                                            // 982
    {"Change_Device_PTol@",               "000001", 974,  10836, 1,  1, 0, ""},                                                            // 983
    {"Change_Device_Volts@",              "000001", 975,  10837, 1,  1, 0, ""},                                                            // 984
    {"Change_Device_Desc@",               "000001", 976,  10838, 1,  1, 0, ""},                                                            // 985
    {"Add_Device_Pin@",                   "000001", 977,  10839, 1,  1, 0, ""},                                                            // 986
    {"Delete_Device_Pin@",                "000001", 978,  10840, 1,  1, 0, ""},                                                            // 987
    {"Edit_Device_Pin@",                  "000001", 979,  10841, 1,  1, 0, ""},                                                            // 988
    {"Change_Device_Pin_Desc@",           "000001", 980,  10842, 1,  1, 0, ""},                                                            // 989
    {"Change_Device_Pin_Func@",           "000001", 981,  10843, 1,  1, 0, ""},                                                            // 990
    {"Add_Device_Attr@",                  "000001", 982,  10844, 1,  1, 0, ""},                                                            // 991
    {"Delete_Device_Attr@",               "000001", 983,  10845, 1,  1, 0, ""},                                                            // 992
    {"Edit_Device_Attr@",                 "000001", 984,  10846, 1,  1, 0, ""},                                                            // 993
    {"Change_Device_Attr_Value@",         "000001", 985,  10847, 1,  1, 0, ""},                                                            // 994
    {"Add_Attribute@",                    "000001", 986,  10848, 1,  1, 0, ""},                                                            // 995
    {"Delete_Attribute@",                 "000001", 987,  10849, 1,  1, 0, ""},                                                            // 996
    {"Edit_Attribute@",                   "000001", 988,  10850, 1,  1, 0, ""},                                                            // 997
    {"Change_Attribute_Value@",           "000001", 989,  10851, 1,  1, 0, ""},                                                            // 998
    {"Change_Padstack_Attr_Value@",       "000001", 990,  10855, 1,  1, 0, ""},                                                            // 999
    {"import_cad_brevik@",                "000001", 991,  10868, 1,  1, 0, ""},                                                            // 1000
    {"export_60_database@",               "000001", 992,  10892, 1,  1, 0, ""},                                                            // 1001
    {"nc_set_layer_rank@",                "110000", 993,  11091, 1,  1, 0, ""},                                                            // 1002
    {"nc_set_path_compensation@",         "110000", 994,  10759, 1,  1, 0, ""},                                                            // 1003
    {"nc_ncdata_to_gerber@",              "110000", 995,  10772, 1,  1, 0, ""},                                                            // 1004
    {"nc_change_drill_hit@",              "110000", 996,  10773, 1,  1, 0, ""},                                                            // 1005
    {"nc_offset_all_mill_paths@",         "110000", 997,  10859, 1,  1, 0, ""},                                                            // 1006
    {"nc_set_fix_drill_errors@",          "110000", 998,  10969, 1,  1, 0, ""},                                                            // 1007
    {"nc_change_compensation@",           "110000", 999,  10885, 1,  1, 0, ""},                                                            // 1008
    {"import_dxf_importscale1@",          "110000", 1000, 10986, 1,  1, 0, ""},                                                            // 1009
    {"delete_error_list@",                "110000", 1001, 10890, 1,  1, 0, ""},                                                            // 1010
    {"set_compositemirrorstate@",         "110000", 1002, 10901, 1,  1, 0, ""},                                                            // 1011
    {"set_compositenegativestate@",       "110000", 1003, 10905, 1,  1, 0, ""},                                                            // 1012
    {"analysis_set_part2part_type@",      "110000", 1004, 10988, 1,  1, 0, ""},                                                            // 1013
    {"analysis_set_part2part_ang1@",      "110000", 1005, 10991, 1,  1, 0, ""},                                                            // 1014
    {"analysis_set_part2part_ang2@",      "110000", 1006, 10992, 1,  1, 0, ""},                                                            // 1015
    {"set_panel_image_copies@",           "110000", 1007, 11036, 1,  1, 0, ""},                                                            // 1016
    {"set_panel_dotpatternlineenable@",   "110000", 1008, 11061, 1,  1, 0, ""},                                                            // 1017
    {"drc_Set_Trk2Trk_Test@",             "110000", 1010, 11116, 1,  1, 0, ""},                                                            // 1018
    {"drc_Set_Trk2Pad_Test@",             "110000", 1011, 11117, 1,  1, 0, ""},                                                            // 1019
    {"drc_Set_Pad2Pad_Test@",             "110000", 1012, 11118, 1,  1, 0, ""},                                                            // 1020
    {"drc_Set_Outline_Test@",             "110000", 1013, 11119, 1,  1, 0, ""},                                                            // 1021
    {"drc_Set_MinTrk_Test@",              "110000", 1014, 11120, 1,  1, 0, ""},                                                            // 1022
    {"drc_Set_MinPad_Test@",              "110000", 1016, 11121, 1,  1, 0, ""},                                                            // 1023
    {"drc_Set_RedundPad_Test@",           "110000", 1017, 11122, 1,  1, 0, ""},                                                            // 1024
    {"drc_Set_Pad2MaskTop_Test@",         "110000", 1018, 11123, 1,  1, 0, ""},                                                            // 1025
    {"drc_Set_Pad2MaskBot_Test@",         "110000", 1019, 11124, 1,  1, 0, ""},                                                            // 1026
    {"drc_Set_Drill2Mask_Test@",          "110000", 1020, 11125, 1,  1, 0, ""},                                                            // 1027
    {"drc_Set_Drill2Pad_Test@",           "110000", 1021, 11126, 1,  1, 0, ""},                                                            // 1028
    {"drc_Set_PadWODrill_Test@",          "110000", 1022, 11127, 1,  1, 0, ""},                                                            // 1029
    {"drc_Set_DrillWOPad_Test@",          "110000", 1023, 11128, 1,  1, 0, ""},                                                            // 1030
    {"drc_Set_Pass_Name@",                "100001", 1024, 11141, 1,  1, 0, ""},                                                            // 1031
    {"drc_Set_Trk2Trk_Dcode@",            "100001", 1025, 11142, 1,  1, 0, ""},                                                            // 1032
    {"drc_Set_Trk2Pad_Dcode@",            "100001", 1026, 11143, 1,  1, 0, ""},                                                            // 1033
    {"drc_Set_Pad2Pad_Dcode@",            "100001", 1027, 11144, 1,  1, 0, ""},                                                            // 1034
    {"drc_Set_MinTrk_Dcode@",             "100001", 1028, 11145, 1,  1, 0, ""},                                                            // 1035
    {"drc_Set_MinPad_Dcode@",             "100001", 1029, 11146, 1,  1, 0, ""},                                                            // 1036
    {"drc_Set_AnRingPad_Dcode@",          "100001", 1030, 11147, 1,  1, 0, ""},                                                            // 1037
    {"drc_Set_AnRingDrill_TRef@",         "100001", 1031, 11148, 1,  1, 0, ""},                                                            // 1038
    {"drc_SavePass@",                     "100001", 1032, 11171, 1,  1, 0, ""},                                                            // 1039
    {"drc_unplateddrilltocopper@",        "112000", 1033, 11172, 1,  1, 0, ""},                                                            // 1040
    {"composite2layer@",                  "112000", 1034, 10580, 1,  1, 0, ""},                                                            // 1041
    {"edit_padsnap@",                     "112000", 1035, 10635, 1,  1, 0, ""},                                                            // 1042
    {"testpt_filter@",                    "112000", 1036, 10677, 1,  1, 0, ""},                                                            // 1043
    {"nc_set_tool_size@",                 "112000", 1037, 10724, 1,  1, 0, ""},                                                            // 1044
    {"nc_set_tool_infeed@",               "112000", 1038, 10725, 1,  1, 0, ""},                                                            // 1045
    {"nc_set_tool_outfeed@",              "112000", 1039, 10726, 1,  1, 0, ""},                                                            // 1046
    {"nc_set_tool_feedrate@",             "112000", 1040, 10727, 1,  1, 0, ""},                                                            // 1047
    {"nc_set_tool_display_size@",         "112000", 1041, 10733, 1,  1, 0, ""},                                                            // 1048
    {"nc_set_comp_val@",                  "112000", 1042, 10753, 1,  1, 0, ""},                                                            // 1049
    {"SymDrlSpecSmallest@",               "112000", 1043, 11009, 1,  1, 0, ""},                                                            // 1050
    {"SymDrlSpecLargest@",                "112000", 1044, 11010, 1,  1, 0, ""},                                                            // 1051
    {"FirstSymDrlSpecSmallest@",          "112000", 1045, 11013, 1,  1, 0, ""},                                                            // 1052
    {"FirstSymDrlSpecLargest@",           "112000", 1046, 11014, 1,  1, 0, ""},                                                            // 1053
    {"LastSymDrlSpecSmallest@",           "112000", 1047, 11017, 1,  1, 0, ""},                                                            // 1054
    {"LastSymDrlSpecLargest@",            "112000", 1048, 11018, 1,  1, 0, ""},                                                            // 1055
    {"drc_refreshnegplanes@",             "000000", 1049, 11177, 1,  1, 0, ""},                                                            // 1056
    {"drchisto_run@",                     "000000", 1050, 10208, 1,  1, 0, ""},                                                            // 1057
    {"find_drcfirst@",                    "000000", 1051, 10213, 1,  1, 0, ""},                                                            // 1058
    {"find_drcnext@",                     "000000", 1052, 10214, 1,  1, 0, ""},                                                            // 1059
    {"find_drcprev@",                     "000000", 1053, 10215, 1,  1, 0, ""},                                                            // 1060
    {"find_drczoom@",                     "000000", 1054, 10219, 1,  1, 0, ""},                                                            // 1061
    {"find_drcdelete@",                   "000000", 1055, 10216, 1,  1, 0, ""},                                                            // 1062
    {"find_drcdeleteall@",                "000000", 1056, 10217, 1,  1, 0, ""},                                                            // 1063
    {"calc_aperswapid@",                  "000000", 1057, 10220, 1,  1, 0, ""},                                                            // 1064
    {"chgdrill_ok@",                      "000000", 1058, 10312, 1,  1, 1, ""},                                                            // 1065
    {"chgdrill_cancel@",                  "000000", 1059, 10313, 1,  1, 1, ""},                                                            // 1066
    {"PlotLayerOffsetCenter@",            "000000", 1061, 10340, 1,  1, 0, ""},                                                            // 1067
    {"EdCap_Cancel@",                     "000000", 1062, 10281, 1,  1, 0, ""},                                                            // 1068
    {"AddVia_Cancel@",                    "000000", 1063, 10354, 1,  1, 0, ""},                                                            // 1069
    {"D2fDlg_Cancel@",                    "000000", 1064, 10357, 1,  1, 0, ""},                                                            // 1070
    {"addcomp_turn@",                     "000000", 1065, 10364, 1,  1, 0, ""},                                                            // 1071
    {"add_symbinst_turn@",                "000000", 1066, 11081, 1,  1, 0, ""},                                                            // 1072
    {"addcomp_mirror@",                   "000000", 1067, 10365, 1,  1, 0, ""},                                                            // 1073
    {"addcomp_menu@",                     "000000", 1068, 10366, 1,  1, 0, ""},                                                            // 1074
    {"addcomp_doit@",                     "000000", 1069, 10367, 1,  1, 0, ""},                                                            // 1075
    {"addcomp_makecmp@",                  "000000", 1070, 10368, 1,  1, 0, ""},                                                            // 1076
    {"addcomp_modify@",                   "000000", 1071, 10369, 1,  1, 0, ""},                                                            // 1077
    {"unpanelize@",                       "000000", 1072, 10370, 1,  1, 0, ""},                                                            // 1078
    {"repanelize@",                       "000000", 1073, 10371, 1,  1, 0, ""},                                                            // 1079
    {"layer_renumber@",                   "000000", 1074, 10412, 1,  1, 0, ""},                                                            // 1080
    {"aptable_compress@",                 "000000", 1075, 10413, 1,  1, 0, ""},                                                            // 1081
    {"aptable_remunused@",                "000000", 1076, 10414, 1,  1, 0, ""},                                                            // 1082
    {"Hilite_dcode_on@",                  "000000", 1077, 10420, 1,  1, 0, ""},                                                            // 1083
    {"Hilite_dcode_off@",                 "000000", 1078, 10421, 1,  1, 0, ""},                                                            // 1084
    {"printallnotes@",                    "000000", 1079, 10436, 1,  1, 0, ""},                                                            // 1085
    {"quickpart_Turn@",                   "000000", 1080, 10448, 1,  1, 0, ""},                                                            // 1086
    {"quickpart_Mirror@",                 "000000", 1081, 10449, 1,  1, 0, ""},                                                            // 1087
    {"edit_selectall@",                   "000000", 1082, 10486, 1,  1, 0, ""},                                                            // 1088
    {"edit_selectall2@",                  "000000", 1083, 10751, 1,  1, 0, ""},                                                            // 1089
    {"gen_selectall@",                    "000000", 1084, 10610, 1,  1, 0, ""},                                                            // 1090
    {"gen_selectall2@",                   "000000", 1085, 10632, 1,  1, 0, ""},                                                            // 1091
    {"partname_Turn@",                    "000000", 1086, 10505, 1,  1, 0, ""},                                                            // 1092
    {"partname_Mirror@",                  "000000", 1087, 10506, 1,  1, 0, ""},                                                            // 1093
    {"edit_lmapreset@",                   "000000", 1088, 10507, 1,  1, 0, ""},                                                            // 1094
    {"edit_lmapdefaults@",                "000000", 1089, 10508, 1,  1, 0, ""},                                                            // 1095
    {"clearmarkers@",                     "000000", 1090, 10519, 1,  1, 0, ""},                                                            // 1096
    {"draw2flashautoentirelayer@",        "000000", 1091, 10634, 1,  1, 0, ""},                                                            // 1097
    {"external_map_cancel@",              "000000", 1092, 10547, 1,  1, 0, ""},                                                            // 1098
    {"padstack_remunused@",               "000000", 1093, 10577, 1,  1, 0, ""},                                                            // 1099
    {"report_bom_print@",                 "000000", 1094, 10589, 1,  1, 0, ""},                                                            // 1100
    {"report_symbol_print@",              "000000", 1095, 11089, 1,  1, 0, ""},                                                            // 1101
    {"report_centroid_print@",            "000000", 1096, 11082, 1,  1, 0, ""},                                                            // 1102
    {"report_panel_print@",               "000000", 1097, 11084, 1,  1, 0, ""},                                                            // 1103
    {"print_allsymbols@",                 "000000", 1098, 11178, 1,  1, 0, ""},                                                            // 1104
    {"draw2raster_ok@",                   "000000", 1099, 10613, 1,  1, 0, ""},                                                            // 1105
    {"draw2raster_cancel@",               "000000", 1100, 10614, 1,  1, 0, ""},                                                            // 1106
    {"draw2raster_reject@",               "000000", 1101, 10633, 1,  1, 0, ""},                                                            // 1107
    {"join_ok@",                          "000000", 1102, 10706, 1,  1, 0, ""},                                                            // 1108
    {"join_cancel@",                      "000000", 1103, 10707, 1,  1, 0, ""},                                                            // 1109
    {"join_reject@",                      "000000", 1104, 10708, 1,  1, 0, ""},                                                            // 1110
    {"raster2vect_cancel@",               "000000", 1105, 10612, 1,  1, 0, ""},                                                            // 1111
    {"layer_compare_window@",             "000000", 1106, 10698, 1,  1, 0, ""},                                                            // 1112
    {"layer_compare_layer@",              "000000", 1107, 10699, 1,  1, 0, ""},                                                            // 1113
    {"acid_trap_layer@",                  "000000", 1116, 10702, 1,  1, 0, ""},                                                            // 1114
    {"pinhole_layer@",                    "000000", 1117, 11065, 1,  1, 0, ""},                                                            // 1115
    {"sliver_layer@",                     "000000", 1118, 10703, 1,  1, 0, ""},                                                            // 1116
    {"testpt_create@",                    "000000", 1119, 10685, 1,  1, 0, ""},                                                            // 1117
    {"testpt_stagger@",                   "000000", 1120, 10686, 1,  1, 0, ""},                                                            // 1118
    {"testpt_startcreatefil@",            "000000", 1121, 10756, 1,  1, 0, ""},                                                            // 1119
    {"testpt_endcreatefil@",              "000000", 1122, 10687, 1,  1, 0, ""},                                                            // 1120
    {"report_testpt_print@",              "000000", 1123, 10637, 1,  1, 0, ""},                                                            // 1121
    {"testpt_new@",                       "000000", 1124, 10523, 1,  1, 0, ""},                                                            // 1122
    {"testpt_clear@",                     "000000", 1125, 10542, 1,  1, 0, ""},                                                            // 1123
    {"testpt2gerber@",                    "000000", 1126, 10955, 1,  1, 0, ""},                                                            // 1124
    {"alignpt_clear@",                    "000000", 1127, 10527, 1,  1, 0, ""},                                                            // 1125
    {"flyprobe_integritest_init@",        "000000", 1128, 10920, 1,  1, 0, ""},                                                            // 1126
    {"flyprobe_atg_init@",                "000000", 1129, 10921, 1,  1, 0, ""},                                                            // 1127
    {"flyprobe_kyvex_init@",              "000000", 1130, 10922, 1,  1, 0, ""},                                                            // 1128
    {"flyprobe_probotech_init@",          "000000", 1131, 10923, 1,  1, 0, ""},                                                            // 1129
    {"bn_delalltoppins@",                 "000000", 1132, 10644, 1,  1, 0, ""},                                                            // 1130
    {"bn_delallbotpins@",                 "000000", 1133, 10645, 1,  1, 0, ""},                                                            // 1131
    {"bn_delalltoptools@",                "000000", 1134, 10646, 1,  1, 0, ""},                                                            // 1132
    {"bn_delallbottools@",                "000000", 1135, 10647, 1,  1, 0, ""},                                                            // 1133
    {"bn_testpindef_init@",               "000000", 1136, 10673, 1,  1, 0, ""},                                                            // 1134
    {"bn_add_testpindef@",                "000000", 1137, 10674, 1,  1, 0, ""},                                                            // 1135
    {"bn_stiffenerdef_init@",             "000000", 1138, 10676, 1,  1, 0, ""},                                                            // 1136
    {"bn_new@",                           "000000", 1139, 10695, 1,  1, 0, ""},                                                            // 1137
    {"bn_circuitline_init@",              "000000", 1140, 10924, 1,  1, 0, ""},                                                            // 1138
    {"bn_mania_init@",                    "000000", 1141, 10952, 1,  1, 0, ""},                                                            // 1139
    {"nc_reverse_path_direction@",        "000000", 1142, 10766, 1,  1, 0, ""},                                                            // 1140
    {"analyze_data@",                     "000000", 1143, 10767, 1,  1, 0, ""},                                                            // 1141
    {"export_dxf@",                       "000000", 1144, 10802, 1,  1, 0, ""},                                                            // 1142
    {"export_dxf_rollback@",              "000000", 1145, 10803, 1,  1, 0, ""},                                                            // 1143
    {"import_dxf_rollback@",              "000000", 1146, 10819, 1,  1, 0, ""},                                                            // 1144
    {"export_odb_rollback@",              "000000", 1147, 10985, 1,  1, 0, ""},                                                            // 1145
    {"import_odb_rollback@",              "000000", 1148, 10981, 1,  1, 0, ""},                                                            // 1146
    {"init_layer_reorder@",               "000000", 1149, 10911, 1,  1, 0, ""},                                                            // 1147
    {"apply_layer_order@",                "000000", 1150, 10913, 1,  1, 0, ""},                                                            // 1148
    {"datalogging_off@",                  "000000", 1151, 10975, 1,  1, 0, ""},                                                            // 1149
    {"summarylogging_off@",               "000000", 1152, 10977, 1,  1, 0, ""},                                                            // 1150
    {"SymDrillEditDo@",                   "000000", 1153, 11093, 1,  1, 0, ""},                                                            // 1151
    {"DrillSeqEditDo@",                   "000000", 1154, 11094, 1,  1, 0, ""},                                                            // 1152
    {"Draw2SymCancel@",                   "000000", 1155, 11112, 1,  1, 0, ""},                                                            // 1153
    {"SymDrillEditCancel@",               "000000", 1156, 11095, 1,  1, 0, ""},                                                            // 1154
    {"DrillSeqEditCancel@",               "000000", 1157, 11096, 1,  1, 0, ""},                                                            // 1155
    {"del_all_panel_symbols@",            "000000", 1158, 11029, 1,  1, 0, ""},                                                            // 1156
    {"do_panel_autocalc@",                "000000", 1159, 11040, 1,  1, 0, ""},                                                            // 1157
    {"place_panel_symbols@",              "000000", 1160, 11041, 1,  1, 0, ""},                                                            // 1158
    {"del_all_panel_images@",             "000000", 1161, 11044, 1,  1, 0, ""},                                                            // 1159
    {"del_all_panel_vents@",              "000000", 1162, 11048, 1,  1, 0, ""},                                                            // 1160
    {"del_all_panel_vent_layers@",        "000000", 1163, 11052, 1,  1, 0, ""},                                                            // 1161
    {"set_panel_vent_galvanicwidth@",     "200000", 1164, 11179, 1,  1, 0, ""},                                                            // 1162
    {"set_panel_dotpatternystep@",        "200000", 1165, 11062, 1,  1, 0, ""},                                                            // 1163
    {"Draw2Border_Set_Border@",           "200000", 1166, 11175, 1,  1, 0, ""},                                                            // 1164
    {"set_panel_vent_patternoffsets@",    "220000", 1167, 11182, 1,  1, 0, ""},                                                            // 1165
    {"do_panel_rendervents@",             "000000", 1168, 11183, 1,  1, 0, ""},                                                            // 1166
    {"do_panel_renderimages@",            "000000", 1169, 11184, 1,  1, 0, ""},                                                            // 1167
    {"drc_Add_Pass@",                     "000000", 1170, 11158, 1,  1, 0, ""},                                                            // 1168
    {"export_60_paneldb@",                "000001", 1171, 11186, 1,  1, 0, ""},                                                            // 1169
    {"set_bitmap1_forcompare@",           "000001", 1172, 10971, 1,  1, 0, ""},                                                            // 1170
    {"set_bitmap2_forcompare@",           "000001", 1173, 10972, 1,  1, 0, ""},                                                            // 1171
    {"datalogging_on@",                   "000001", 1174, 10974, 1,  1, 0, ""},                                                            // 1172
    {"summarylogging_on@",                "000001", 1175, 10976, 1,  1, 0, ""},                                                            // 1173
    {"write_summarylog@",                 "000001", 1176, 10978, 1,  1, 0, ""},                                                            // 1174
    {"write_datalog@",                    "000001", 1177, 10979, 1,  1, 0, ""},                                                            // 1175
    {"change_symbInstName@",              "000001", 1178, 11080, 1,  1, 0, ""},                                                            // 1176
    {"add_panel_vent@",                   "000001", 1179, 11046, 1,  1, 0, ""},                                                            // 1177
    {"del_panel_vent@",                   "000001", 1180, 11047, 1,  1, 0, ""},                                                            // 1178
    {"edit_panel_vent@",                  "000001", 1181, 11049, 1,  1, 0, ""},                                                            // 1179
    {"add_variabletext_tab@",             "000001", 1182, 11086, 1,  1, 0, ""},                                                            // 1180
    {"edit_variabletext_tab@",            "000001", 1183, 11087, 1,  1, 0, ""},                                                            // 1181
    {"change_variabletext_tab@",          "000001", 1184, 11088, 1,  1, 0, ""},                                                            // 1182
    {"file_print@",                       "000000", 463,  154,   0,  1, 0, "Symbol|File|Print"},                                           // 1183
    {"delete_variabletext_tab@",          "000001", 1185, 11113, 1,  1, 0, ""},                                                            // 1184
    {"drc_Add_PassName@",                 "000001", 1186, 11159, 1,  1, 0, ""},                                                            // 1185
    {"drc_Delete_PassName@",              "000001", 1187, 11161, 1,  1, 0, ""},                                                            // 1186
    {"drc_SetCurrentPass@",               "000001", 1188, 11162, 1,  1, 0, ""},                                                            // 1187
    {"drc_LoadPass@",                     "000001", 1189, 11170, 1,  1, 0, ""},                                                            // 1188
    {"set_over_under_percent1@",          "111000", 1190, 11190, 1,  1, 0, ""},                                                            // 1189
    {"teardrop_set@",                     "111000", 1191, 10331, 1,  1, 0, ""},                                                            // 1190
    {"drill_assign@",                     "111000", 1192, 10110, 1,  1, 0, ""},                                                            // 1191
    {"drill_assign_upl@",                 "111000", 1193, 10494, 1,  1, 0, ""},                                                            // 1192
    {"netextract2@",                      "111000", 1194, 10538, 1,  1, 0, ""},                                                            // 1193
    {"mill_createdata@",                  "111000", 1195, 10230, 1,  1, 1, ""},                                                            // 1194
    {"setup_fmtdigits@",                  "111000", 1196, 10188, 1,  1, 0, ""},                                                            // 1195
    {"set_draw2flashautoparm3@",          "111000", 1197, 10624, 1,  1, 0, ""},                                                            // 1196
    {"layerset_setlyr@",                  "111000", 1198, 10573, 1,  1, 0, ""},                                                            // 1197
    {"report_dcode_print@",               "111000", 1199, 10585, 1,  1, 0, ""},                                                            // 1198
    {"report_drc_print@",                 "111000", 1200, 11074, 1,  1, 0, ""},                                                            // 1199
    {"starved_thermals_window@",          "111000", 1201, 10700, 1,  1, 0, ""},                                                            // 1200
    {"starved_thermals_layer@",           "111000", 1202, 10701, 1,  1, 0, ""},                                                            // 1201
    {"testpt_sidefil@",                   "111000", 1203, 10539, 1,  1, 0, ""},                                                            // 1202
    {"testpt_setcolor@",                  "111000", 1204, 10532, 1,  1, 0, ""},                                                            // 1203
    {"nc_set_tool_id@",                   "111000", 1205, 10722, 1,  1, 0, ""},                                                            // 1204
    {"nc_set_tool_type@",                 "111000", 1206, 10723, 1,  1, 0, ""},                                                            // 1205
    {"nc_set_tool_plate@",                "111000", 1207, 11109, 1,  1, 0, ""},                                                            // 1206
    {"nc_set_tool_rpms@",                 "111000", 1208, 10728, 1,  1, 0, ""},                                                            // 1207
    {"nc_set_tool_maxhits@",              "111000", 1209, 10729, 1,  1, 0, ""},                                                            // 1208
    {"nc_set_tool_linktool@",             "111000", 1210, 10730, 1,  1, 0, ""},                                                            // 1209
    {"nc_set_tool_exportorder@",          "111000", 1211, 10731, 1,  1, 0, ""},                                                            // 1210
    {"nc_set_tool_display_color@",        "111000", 1212, 10732, 1,  1, 0, ""},                                                            // 1211
    {"nc_set_tool_shape@",                "111000", 1213, 10735, 1,  1, 0, ""},                                                            // 1212
    {"nc_set_tool_usesize@",              "111000", 1214, 10736, 1,  1, 0, ""},                                                            // 1213
    {"nc_combine_tool@",                  "111000", 1215, 11166, 1,  1, 0, ""},                                                            // 1214
    {"nc_sort_table@",                    "111000", 1216, 11110, 1,  1, 0, ""},                                                            // 1215
    {"nc_offset_mill_path_parms@",        "111000", 1217, 10860, 1,  1, 0, ""},                                                            // 1216
    {"change_layer_position@",            "111000", 1218, 10912, 1,  1, 0, ""},                                                            // 1217
    {"drc_NetlistExtract@",               "000000", 1219, 11191, 1,  1, 0, ""},                                                            // 1218
    {"explode_allnets@",                  "000000", 1220, 11192, 1,  1, 0, ""},                                                            // 1219
    {"Draw2Border_Cancel@",               "000000", 1221, 11176, 1,  1, 0, ""},                                                            // 1220
    {"nc_gerber_to_mill_use_data_tol@",   "100000", 1222, 11193, 1,  1, 0, ""},                                                            // 1221
    {"nc_change_mill_tab@",               "100000", 1223, 10774, 1,  1, 0, ""},                                                            // 1222
    {"nc_exp_drill_detect@",              "100000", 1224, 10779, 1,  1, 0, ""},                                                            // 1223
    {"nc_exp_mill_detect@",               "100000", 1225, 10780, 1,  1, 0, ""},                                                            // 1224
    {"nc_exp_drill_atc@",                 "100000", 1226, 10781, 1,  1, 0, ""},                                                            // 1225
    {"nc_exp_mill_atc@",                  "100000", 1227, 10782, 1,  1, 0, ""},                                                            // 1226
    {"nc_exp_drilltool_infeed@",          "100000", 1228, 10783, 1,  1, 0, ""},                                                            // 1227
    {"nc_exp_milltool_infeed@",           "100000", 1229, 10784, 1,  1, 0, ""},                                                            // 1228
    {"nc_exp_drilltool_retract@",         "100000", 1230, 10785, 1,  1, 0, ""},                                                            // 1229
    {"nc_exp_milltool_retract@",          "100000", 1231, 10786, 1,  1, 0, ""},                                                            // 1230
    {"nc_exp_drilltool_RPMs@",            "100000", 1232, 10787, 1,  1, 0, ""},                                                            // 1231
    {"nc_exp_milltool_RPMs@",             "100000", 1233, 10788, 1,  1, 0, ""},                                                            // 1232
    {"nc_exp_drilltool_MaxHits@",         "100000", 1234, 10793, 1,  1, 0, ""},                                                            // 1233
    {"nc_exp_drill_Exc_decimals@",        "100000", 1235, 10789, 1,  1, 0, ""},                                                            // 1234
    {"nc_exp_mill_Exc_decimals@",         "100000", 1236, 10790, 1,  1, 0, ""},                                                            // 1235
    {"nc_exp_drill_Exc_toolingoffset@",   "100000", 1237, 11187, 1,  1, 0, ""},                                                            // 1236
    {"nc_exp_mill_Exc_toolingoffset@",    "100000", 1238, 11188, 1,  1, 0, ""},                                                            // 1237
    {"nc_exp_mill_IncludeDrills@",        "100000", 1239, 10792, 1,  1, 0, ""},                                                            // 1238
    {"nc_exp_nc_SR_order@",               "100000", 1240, 10797, 1,  1, 0, ""},                                                            // 1239
    {"nc_exp_nc_use_SR@",                 "100000", 1241, 10798, 1,  1, 0, ""},                                                            // 1240
    {"nc_set_mill_path_seg_type@",        "100000", 1242, 10795, 1,  1, 0, ""},                                                            // 1241
    {"nc_set_mill_path_tang_arc@",        "100000", 1243, 10796, 1,  1, 0, ""},                                                            // 1242
    {"nc_set_drill_text_cmd@",            "100000", 1244, 10957, 1,  1, 0, ""},                                                            // 1243
    {"nc_set_operator_msg_pos@",          "100000", 1245, 10821, 1,  1, 0, ""},                                                            // 1244
    {"nc_set_FirstOrLast@",               "100000", 1246, 10893, 1,  1, 0, ""},                                                            // 1245
    {"nc_exp_tool_order_by_toolnum@",     "100000", 1247, 10856, 1,  1, 0, ""},                                                            // 1246
    {"nc_exp_tool_order_by_toolsize@",    "100000", 1248, 10857, 1,  1, 0, ""},                                                            // 1247
    {"nc_exp_tool_reverse_order@",        "100000", 1249, 10858, 1,  1, 0, ""},                                                            // 1248
    {"set_millpath_filter@",              "100000", 1250, 10870, 1,  1, 0, ""},                                                            // 1249
    {"set_millslot_filter@",              "100000", 1251, 10871, 1,  1, 0, ""},                                                            // 1250
    {"set_millcircle_filter@",            "100000", 1252, 10872, 1,  1, 0, ""},                                                            // 1251
    {"set_pldrill_filter@",               "100000", 1253, 10873, 1,  1, 0, ""},                                                            // 1252
    {"set_upldrill_filter@",              "100000", 1254, 10874, 1,  1, 0, ""},                                                            // 1253
    {"set_drilltext_filter@",             "100000", 1255, 10875, 1,  1, 0, ""},                                                            // 1254
    {"set_drillslot_filter@",             "100000", 1256, 10876, 1,  1, 0, ""},                                                            // 1255
    {"set_drillcircle_filter@",           "100000", 1257, 10877, 1,  1, 0, ""},                                                            // 1256
    {"set_operatormsg_filter@",           "100000", 1258, 10878, 1,  1, 0, ""},                                                            // 1257
    {"set_optionalstop_filter@",          "100000", 1259, 10879, 1,  1, 0, ""},                                                            // 1258
    {"nc_change_pilotholes@",             "100000", 1260, 10886, 1,  1, 0, ""},                                                            // 1259
    {"nc_change_tool@",                   "100000", 1261, 10887, 1,  1, 0, ""},                                                            // 1260
    {"set_current_toolref@",              "100000", 1262, 10888, 1,  1, 0, ""},                                                            // 1261
    {"set_current_tabid@",                "100000", 1263, 10889, 1,  1, 0, ""},                                                            // 1262
    {"set_nc_toolref@",                   "100000", 1264, 10958, 1,  1, 0, ""},                                                            // 1263
    {"set_nc_table@",                     "100000", 1265, 10822, 1,  1, 0, ""},                                                            // 1264
    {"set_nc_drillhitnum@",               "100000", 1266, 11189, 1,  1, 0, ""},                                                            // 1265
    {"set_nc_plated_add_drill@",          "100000", 1267, 10823, 1,  1, 0, ""},                                                            // 1266
    {"analyze_data_do_pitch@",            "100000", 1268, 10964, 1,  1, 0, ""},                                                            // 1267
    {"analyze_data_do_space@",            "100000", 1269, 10965, 1,  1, 0, ""},                                                            // 1268
    {"analyze_data_do_annular@",          "100000", 1270, 10966, 1,  1, 0, ""},                                                            // 1269
    {"analyze_data_do_drilltoline@",      "100000", 1271, 10967, 1,  1, 0, ""},                                                            // 1270
    {"export_dxf_setlinemode@",           "100000", 1272, 10800, 1,  1, 0, ""},                                                            // 1271
    {"export_dxf_setroundasdonut@",       "100000", 1273, 10801, 1,  1, 0, ""},                                                            // 1272
    {"import_dxf_importscale@",           "100000", 1274, 10804, 1,  1, 0, ""},                                                            // 1273
    {"import_dxf_fillclosedpoly@",        "100000", 1276, 10805, 1,  1, 0, ""},                                                            // 1274
    {"import_dxf_squarelinetopoly@",      "100000", 1277, 10806, 1,  1, 0, ""},                                                            // 1275
    {"import_dxf_explodelinetype@",       "100000", 1278, 10807, 1,  1, 0, ""},                                                            // 1276
    {"import_dxf_sectbyangle@",           "100000", 1279, 10808, 1,  1, 0, ""},                                                            // 1277
    {"import_dxf_compressblk@",           "100000", 1280, 10809, 1,  1, 0, ""},                                                            // 1278
    {"import_dxf_sectangle@",             "100000", 1281, 10814, 1,  1, 0, ""},                                                            // 1279
    {"import_dxf_importunit@",            "100000", 1282, 10816, 1,  1, 0, ""},                                                            // 1280
    {"change_minangle@",                  "100000", 1283, 10897, 1,  1, 0, ""},                                                            // 1281
    {"change_maxangle@",                  "100000", 1284, 10898, 1,  1, 0, ""},                                                            // 1282
    {"export_dxf_layer@",                 "100000", 1285, 10899, 1,  1, 0, ""},                                                            // 1283
    {"drc_Set_PlatedDrlToCopper_Test@",   "110000", 1275, 11129, 1,  1, 0, ""},                                                            // 1284
    {"drc_Set_Drill2Trk_Test@",           "110000", 1275, 11129, 1,  1, 0, ""},                                                            // 1285
    {"nc_set_circ_dir@",                  "100000", 1286, 10908, 1,  1, 0, ""},                                                            // 1286
    {"nc_set_circ_inout@",                "100000", 1288, 10909, 1,  1, 0, ""},                                                            // 1287
    {"nc_exp_drill_version@",             "100000", 1289, 10914, 1,  1, 0, ""},                                                            // 1288
    {"nc_exp_mill_version@",              "100000", 1290, 10915, 1,  1, 0, ""},                                                            // 1289
    {"nc_exp_drill_t00@",                 "100000", 1291, 10916, 1,  1, 0, ""},                                                            // 1290
    {"nc_exp_mill_t00@",                  "100000", 1292, 10917, 1,  1, 0, ""},                                                            // 1291
    {"analysis_add_part2part_check@",     "100000", 1293, 10987, 1,  1, 0, ""},                                                            // 1292
    {"analysis_del_part2part_check@",     "100000", 1294, 10994, 1,  1, 0, ""},                                                            // 1293
    {"del_aperture@",                     "100000", 1295, 11006, 1,  1, 0, ""},                                                            // 1294
    {"SymDrlSpecToolNum@",                "100000", 1296, 11011, 1,  1, 0, ""},                                                            // 1295
    {"FirstSymDrlSpecToolNum@",           "100000", 1297, 11015, 1,  1, 0, ""},                                                            // 1296
    {"drc_Set_PlatedDrill2Cop_Val@",      "120000", 1287, 11140, 1,  1, 0, ""},                                                            // 1297
    {"drc_Set_Drill2Trk_Val@",            "120000", 1287, 11140, 1,  1, 0, ""},                                                            // 1298
    {"LastSymDrlSpecToolNum@",            "100000", 1298, 11019, 1,  1, 0, ""},                                                            // 1299
    {"SymSetLayerSpec@",                  "100000", 1299, 11021, 1,  1, 0, ""},                                                            // 1300
    {"SymSetLayerOfType@",                "100000", 1300, 11022, 1,  1, 0, ""},                                                            // 1301
    {"SymSetNumHits@",                    "100000", 1301, 11023, 1,  1, 0, ""},                                                            // 1302
    {"SymSetType@",                       "100000", 1302, 11068, 1,  1, 0, ""},                                                            // 1303
    {"SymSetDrillType@",                  "100000", 1303, 11069, 1,  1, 0, ""},                                                            // 1304
    {"change_stepImageId@",               "100000", 1304, 11079, 1,  1, 0, ""},                                                            // 1305
    {"del_panel_symbol@",                 "100000", 1305, 11028, 1,  1, 0, ""},                                                            // 1306
    {"edit_panel_symbol@",                "100000", 1306, 11030, 1,  1, 0, ""},                                                            // 1307
    {"set_panel_coupoon_angle@",          "100000", 1307, 11032, 1,  1, 0, ""},                                                            // 1308
    {"drc_Set_UnplatedDrlToCopper_Test@", "110000", 1308, 11173, 1,  1, 0, ""},                                                            // 1309
    {"drc_Set_UnplatedDrill2Cop_Val@",    "120000", 1309, 11174, 1,  1, 0, ""},                                                            // 1310
    {"set_panel_symbol_ncrank@",          "100000", 1310, 11185, 1,  1, 0, ""},                                                            // 1311
    {"place_panel_symbol@",               "100000", 1311, 11033, 1,  1, 0, ""},                                                            // 1312
    {"set_panel_image_rotation@",         "100000", 1312, 11034, 1,  1, 0, ""},                                                            // 1313
    {"set_panel_use_spacebetween@",       "100000", 1313, 11037, 1,  1, 0, ""},                                                            // 1314
    {"set_panel_compute_copies@",         "100000", 1314, 11038, 1,  1, 0, ""},                                                            // 1315
    {"set_panel_use_autocalc@",           "100000", 1315, 11039, 1,  1, 0, ""},                                                            // 1316
    {"del_panel_image@",                  "100000", 1316, 11043, 1,  1, 0, ""},                                                            // 1317
    {"add_panel_vent_layer@",             "100000", 1317, 11050, 1,  1, 0, ""},                                                            // 1318
    {"del_panel_vent_layer@",             "100000", 1318, 11051, 1,  1, 0, ""},                                                            // 1319
    {"set_panel_vent_galvanic@",          "100000", 1319, 11056, 1,  1, 0, ""},                                                            // 1320
    {"set_panel_vent_offsetpattern@",     "100000", 1320, 11057, 1,  1, 0, ""},                                                            // 1321
    {"set_panel_vent_outline@",           "100000", 1321, 11180, 1,  1, 0, ""},                                                            // 1322
    {"set_panel_vent_nopartials@",        "100000", 1322, 11181, 1,  1, 0, ""},                                                            // 1323
    {"set_panel_vent_polarity@",          "100000", 1323, 11058, 1,  1, 0, ""},                                                            // 1324
    {"set_panel_vent_pattern@",           "100000", 1324, 11059, 1,  1, 0, ""},                                                            // 1325
    {"drc_Run_Pass@",                     "100000", 1325, 11157, 1,  1, 0, ""},                                                            // 1326
    {"drc_Delete_Pass@",                  "100000", 1326, 11160, 1,  1, 0, ""},                                                            // 1327
    {"export_setnextequalequal@",         "100000", 1327, 11167, 1,  1, 0, ""},                                                            // 1328
    {"<no token>",                        "000000", 0,    100,   0,  0, 0, "CAM|File|New"},                                                // 1329
    {"<no token>",                        "000000", 0,    101,   0,  0, 0, "CAM|File|Open"},                                               // 1330
    {"<no token>",                        "000000", 0,    102,   0,  0, 0, "CAM|File|Save"},                                               // 1331
    {"<no token>",                        "000000", 0,    103,   0,  0, 0, "CAM|File|Save As"},                                            // 1332
    {"<no token>",                        "000000", 0,    104,   0,  0, 0, "CAM|File|Merge"},                                              // 1333
    {"<no token>",                        "000000", 0,    105,   0,  0, 0, "Part|File|Save Part"},                                         // 1334
    {"<no token>",                        "000000", 0,    106,   0,  0, 0, "Cap|File|Save Cap"},                                           // 1335
    {"<no token>",                        "000000", 0,    107,   0,  0, 0, "Part|File|Save Part As"},                                      // 1336
    {"<no token>",                        "000000", 0,    108,   0,  0, 0, "Cap|File|Save Cap As"},                                        // 1337
    {"<no token>",                        "000000", 0,    109,   0,  0, 0, "Symbol|File|Save Symbol"},                                     // 1338
    {"<no token>",                        "000000", 0,    110,   0,  0, 0, "Symbol|File|Save Symbol As"},                                  // 1339
    {"<no token>",                        "000000", 0,    111,   0,  0, 0, "CAM|File|Import|AutoImport"},                                  // 1340
    {"<no token>",                        "000000", 0,    112,   0,  0, 0, "CAM|File|Import|Gerber Data"},                                 // 1341
    {"<no token>",                        "000000", 0,    113,   0,  0, 0, "CAM|File|Import|Drill Data"},                                  // 1342
    {"<no token>",                        "000000", 0,    114,   0,  0, 0, "CAM|File|Import|Mill Data"},                                   // 1343
    {"<no token>",                        "000000", 0,    118,   0,  0, 0, "Panel|File|Refresh Symbols"},                                  // 1344
    {"<no token>",                        "000000", 0,    120,   0,  0, 0, "CAM|File|Import|HPGL"},                                        // 1345
    {"<no token>",                        "000000", 0,    121,   0,  0, 0, "CAM|File|Import|HPGL2"},                                       // 1346
    {"<no token>",                        "000000", 0,    122,   0,  0, 0, "CAM|File|Import|IPC-D350"},                                    // 1347
    {"<no token>",                        "000000", 0,    124,   0,  0, 0, "CAM|File|Import|Ostrel dsn"},                                  // 1348
    {"<no token>",                        "000000", 0,    125,   0,  0, 0, "CAM|File|Import|Netlist"},                                     // 1349
    {"<no token>",                        "000000", 0,    126,   0,  0, 0, "CAM|File|Import|Aperture Table"},                              // 1350
    {"<no token>",                        "000000", 0,    127,   0,  0, 0, "CAM|File|Import|Edit Aper Conv"},                              // 1351
    {"<no token>",                        "000000", 0,    128,   0,  0, 0, "CAM|File|Import|DXF"},                                         // 1352
    {"<no token>",                        "000000", 0,    129,   0,  0, 0, "CAM|File|Import|Append DXF"},                                  // 1353
    {"<no token>",                        "000000", 0,    130,   0,  0, 0, "CAM|File|Export|Gerber Data"},                                 // 1354
    {"<no token>",                        "000000", 0,    136,   0,  0, 0, "CAM|File|Export|Composites"},                                  // 1355
    {"<no token>",                        "000000", 0,    137,   0,  0, 0, "CAM|File|Export|Drill Data"},                                  // 1356
    {"<no token>",                        "000000", 0,    138,   0,  0, 0, "CAM|File|Export|Mill Data"},                                   // 1357
    {"<no token>",                        "000000", 0,    139,   0,  0, 0, "CAM|File|Export|Trazel v6.0 Database"},                        // 1358
    {"<no token>",                        "000000", 0,    141,   0,  0, 0, "CAM|File|Export|IPC-D350"},                                    // 1359
    {"<no token>",                        "000000", 0,    143,   0,  0, 0, "CAM|File|Export|Netlist"},                                     // 1360
    {"<no token>",                        "000000", 0,    144,   0,  0, 0, "CAM|File|Export|Aperture Table"},                              // 1361
    {"<no token>",                        "000000", 0,    145,   0,  0, 0, "CAM|File|Export|DXF"},                                         // 1362
    {"<no token>",                        "000000", 0,    146,   0,  0, 0, "CAM|File|Import|CAD Data"},                                    // 1363
    {"<no token>",                        "000000", 0,    147,   0,  0, 0, "CAM|File|Export|CAD Data"},                                    // 1364
    {"<no token>",                        "000000", 0,    151,   0,  0, 0, "CAM|File|Exit"},                                               // 1365
    {"<no token>",                        "000000", 0,    152,   0,  0, 0, "Part|File|Print"},                                             // 1366
    {"<no token>",                        "000000", 0,    153,   0,  0, 0, "Cap|File|Print"},                                              // 1367
    {"<no token>",                        "000000", 0,    161,   0,  0, 0, "CAM|File|Setup|Preferences"},                                  // 1368
    {"<no token>",                        "000000", 0,    163,   0,  0, 0, "CAM|File|Setup|Paths"},                                        // 1369
    {"<no token>",                        "000000", 0,    164,   0,  0, 0, "CAM|File|Setup|File Extensions"},                              // 1370
    {"<no token>",                        "000000", 0,    166,   0,  0, 0, "CAM|File|Setup|Colors"},                                       // 1371
    {"<no token>",                        "000000", 0,    167,   0,  0, 0, "Panel|File|Setup|Film Box"},                                   // 1372
    {"<no token>",                        "000000", 0,    168,   0,  0, 0, "CAM|File|Setup|Photoplotter"},                                 // 1373
    {"<no token>",                        "000000", 0,    169,   0,  0, 0, "CAM|File|Setup|Mill Machine"},                                 // 1374
    {"<no token>",                        "000000", 0,    170,   0,  0, 0, "CAM|File|Setup|Drill Machine"},                                // 1375
    {"<no token>",                        "000000", 0,    176,   0,  0, 0, "Symbol|File|Print All Symbols"},                               // 1376
    {"<no token>",                        "000000", 0,    177,   0,  0, 0, "Part|File|Print All Parts"},                                   // 1377
    {"<no token>",                        "000000", 0,    178,   0,  0, 0, "Cap|File|Print All Caps"},                                     // 1378
    {"<no token>",                        "000000", 0,    179,   0,  0, 0, "IDM_LIBITEM_PRINT"},                                           // 1379
    {"<no token>",                        "000000", 0,    180,   0,  0, 0, "Part|File|New"},                                               // 1380
    {"<no token>",                        "000000", 0,    181,   0,  0, 0, "Part|File|Open"},                                              // 1381
    {"<no token>",                        "000000", 0,    182,   0,  0, 0, "IDM_LIBITEM_SAVE"},                                            // 1382
    {"<no token>",                        "000000", 0,    183,   0,  0, 0, "IDM_LIBITEM_SAVEAS"},                                          // 1383
    {"<no token>",                        "000000", 0,    187,   0,  0, 0, "Part|File|Save Lib As"},                                       // 1384
    {"<no token>",                        "000000", 0,    188,   0,  0, 0, "Cap|File|Import|Ostrel Lib"},                                  // 1385
    {"<no token>",                        "000000", 0,    190,   0,  0, 0, "CAM|File|Import|ODB++"},                                       // 1386
    {"<no token>",                        "000000", 0,    191,   0,  0, 0, "CAM|File|Import|ODB++"},                                       // 1387
    {"<no token>",                        "000000", 0,    192,   0,  0, 0, "CAM|File|Export|ODB++"},                                       // 1388
    {"<no token>",                        "000000", 0,    193,   0,  0, 0, "CAM|File|Export|ODB++"},                                       // 1389
    {"<no token>",                        "000000", 0,    194,   0,  0, 0, "CAM|File|Export|ODB++"},                                       // 1390
    {"<no token>",                        "000000", 0,    196,   0,  0, 0, "Panel|File|Export|Trazel v6.0 Database"},                      // 1391
    {"<no token>",                        "000000", 0,    208,   0,  0, 0, "CAM|Add|Polygon"},                                             // 1392
    {"<no token>",                        "000000", 0,    218,   0,  0, 0, "Part|Add|Polygon"},                                            // 1393
    {"<no token>",                        "000000", 0,    250,   0,  0, 0, "Part|Add|Pin"},                                                // 1394
    {"<no token>",                        "000000", 0,    251,   0,  0, 0, "Part|Add|Refdes"},                                             // 1395
    {"<no token>",                        "000000", 0,    252,   0,  0, 0, "Part|Add|Device Name"},                                        // 1396
    {"<no token>",                        "000000", 0,    255,   0,  0, 0, "NCED|Add|Tooling Offset|Mill Origin"},                         // 1397
    {"<no token>",                        "000000", 0,    256,   0,  0, 0, "NCED|Add|Tooling Offset|Drill Origin"},                        // 1398
    {"<no token>",                        "000000", 0,    265,   0,  0, 0, "Panel|Add|Symbol"},                                            // 1399
    {"<no token>",                        "000000", 0,    266,   0,  0, 0, "Panel|Add|Step Image"},                                        // 1400
    {"<no token>",                        "000000", 0,    304,   0,  0, 0, "IDM_EDIT_COPY_MULT"},                                          // 1401
    {"<no token>",                        "000000", 0,    305,   0,  0, 0, "IDM_EDIT_COPY_TOLYR"},                                         // 1402
    {"<no token>",                        "000000", 0,    314,   0,  0, 0, "Part|Edit|Change|Pin Number"},                                 // 1403
    {"<no token>",                        "000000", 0,    318,   0,  0, 0, "Symbol|Edit|Change|Symbol Type"},                              // 1404
    {"<no token>",                        "000000", 0,    323,   0,  0, 0, "CAM|Edit|Change|Origin|Datum Coordinate"},                     // 1405
    {"<no token>",                        "000000", 0,    325,   0,  0, 0, "CAM|Edit|Layers|Remove"},                                      // 1406
    {"<no token>",                        "000000", 0,    326,   0,  0, 0, "CAM|Edit|Layers|Reorder"},                                     // 1407
    {"<no token>",                        "000000", 0,    327,   0,  0, 0, "CAM|Edit|Layers|Scale"},                                       // 1408
    {"<no token>",                        "000000", 0,    331,   0,  0, 0, "Cap|Edit|Change|Width"},                                       // 1409
    {"<no token>",                        "000000", 0,    332,   0,  0, 0, "Cap|Edit|Change|Polarity"},                                    // 1410
    {"<no token>",                        "000000", 0,    345,   0,  0, 0, "CAM|Edit|Layers|Snap Pad To Pad"},                             // 1411
    {"<no token>",                        "000000", 0,    346,   0,  0, 0, "CAM|Edit|Layers|Snap Pad To Drill"},                           // 1412
    {"<no token>",                        "000000", 0,    347,   0,  0, 0, "CAM|Edit|Layers|Snap Drill To Pad"},                           // 1413
    {"<no token>",                        "000000", 0,    358,   0,  0, 0, "CAM|Edit|Layers|Add Layers"},                                  // 1414
    {"<no token>",                        "000000", 0,    378,   0,  0, 0, "Cap|Edit|Convert to Polygons"},                                // 1415
    {"<no token>",                        "000000", 0,    385,   0,  0, 0, "Panel|Edit|Change|Panel Attributes"},                          // 1416
    {"<no token>",                        "000000", 0,    387,   0,  0, 0, "Panel|Edit|Change|Explode|Symbol"},                            // 1417
    {"<no token>",                        "000000", 0,    388,   0,  0, 0, "Panel|Edit|Change|Explode|Flatten Panel"},                     // 1418
    {"<no token>",                        "000000", 0,    389,   0,  0, 0, "Panel|Edit|Spin Image"},                                       // 1419
    {"<no token>",                        "000000", 0,    418,   0,  0, 0, "CAM|View|Back Side"},                                          // 1420
    {"<no token>",                        "000000", 0,    430,   0,  0, 0, "CAM|View|Rotate|0 Degrees"},                                   // 1421
    {"<no token>",                        "000000", 0,    431,   0,  0, 0, "CAM|View|Rotate|90 Degrees"},                                  // 1422
    {"<no token>",                        "000000", 0,    432,   0,  0, 0, "CAM|View|Rotate|180 Degrees"},                                 // 1423
    {"<no token>",                        "000000", 0,    433,   0,  0, 0, "CAM|View|Rotate|270 Degrees"},                                 // 1424
    {"<no token>",                        "000000", 0,    440,   0,  0, 0, "Cap|Add|Line"},                                                // 1425
    {"<no token>",                        "000000", 0,    441,   0,  0, 0, "Cap|Add|Rectangle"},                                           // 1426
    {"<no token>",                        "000000", 0,    442,   0,  0, 0, "Cap|Add|Circle|Center-Radius"},                                // 1427
    {"<no token>",                        "000000", 0,    443,   0,  0, 0, "Cap|Add|Circle|3-Points"},                                     // 1428
    {"<no token>",                        "000000", 0,    444,   0,  0, 0, "Cap|Add|Arc|Center-Angle"},                                    // 1429
    {"<no token>",                        "000000", 0,    445,   0,  0, 0, "Cap|Add|Arc|3-Points"},                                        // 1430
    {"<no token>",                        "000000", 0,    446,   0,  0, 0, "Cap|Add|Arc|2-Points"},                                        // 1431
    {"<no token>",                        "000000", 0,    447,   0,  0, 0, "Cap|Add|Polygon"},                                             // 1432
    {"<no token>",                        "000000", 0,    499,   0,  0, 0, "BNED|Info|Query|Stiffener"},                                   // 1433
    {"<no token>",                        "000000", 0,    503,   0,  0, 0, "Part|Info|Query|Pin"},                                         // 1434
    {"<no token>",                        "000000", 0,    506,   0,  0, 0, "CAM|Info|Query|DRC"},                                          // 1435
    {"<no token>",                        "000000", 0,    508,   0,  0, 0, "BNED|Info|Query|Fixture Probe"},                               // 1436
    {"<no token>",                        "000000", 0,    509,   0,  0, 0, "Cap|Info|Query"},                                              // 1437
    {"<no token>",                        "000000", 0,    513,   0,  0, 0, "Part|Info|Find|Pin"},                                          // 1438
    {"<no token>",                        "000000", 0,    516,   0,  0, 0, "CAM|Info|Find|Acid Traps"},                                    // 1439
    {"<no token>",                        "000000", 0,    517,   0,  0, 0, "CAM|Info|Find|Slivers"},                                       // 1440
    {"<no token>",                        "000000", 0,    518,   0,  0, 0, "CAM|Info|Find|Bridges"},                                       // 1441
    {"<no token>",                        "000000", 0,    519,   0,  0, 0, "CAM|Info|Find|Layer Compare Errors"},                          // 1442
    {"<no token>",                        "000000", 0,    520,   0,  0, 0, "CAM|Info|Find|Starved Thermals"},                              // 1443
    {"<no token>",                        "000000", 0,    521,   0,  0, 0, "CAM|Info|Find|Part to Part"},                                  // 1444
    {"<no token>",                        "000000", 0,    522,   0,  0, 0, "CAM|Info|Find|Silk to Solder"},                                // 1445
    {"<no token>",                        "000000", 0,    523,   0,  0, 0, "CAM|Info|Find|Solder to Trace"},                               // 1446
    {"<no token>",                        "000000", 0,    524,   0,  0, 0, "CAM|Info|Find|Pin Holes"},                                     // 1447
    {"<no token>",                        "000000", 0,    537,   0,  0, 0, "CAM|Info|Report|DRC Violations"},                              // 1448
    {"<no token>",                        "000000", 0,    560,   0,  0, 0, "CAM|Info|Status"},                                             // 1449
    {"<no token>",                        "000000", 0,    561,   0,  0, 0, "CAM|Info|Notes"},                                              // 1450
    {"<no token>",                        "000000", 0,    570,   0,  0, 0, "Panel|Info|Query|Symbol"},                                     // 1451
    {"<no token>",                        "000000", 0,    571,   0,  0, 0, "Panel|Info|Query|Step Image"},                                 // 1452
    {"<no token>",                        "000000", 0,    572,   0,  0, 0, "Panel|Info|Find|Symbol"},                                      // 1453
    {"<no token>",                        "000000", 0,    573,   0,  0, 0, "Panel|Info|Find|Step Image"},                                  // 1454
    {"<no token>",                        "000000", 0,    574,   0,  0, 0, "Panel|Info|Report|Symbol"},                                    // 1455
    {"<no token>",                        "000000", 0,    575,   0,  0, 0, "Panel|Info|Report|Panel"},                                     // 1456
    {"<no token>",                        "000000", 0,    576,   0,  0, 0, "Panel|Info|Report|Centroid"},                                  // 1457
    {"<no token>",                        "000000", 0,    600,   0,  0, 0, "Panel|Tools|CAM Editor"},                                      // 1458
    {"<no token>",                        "000000", 0,    606,   0,  0, 0, "Panel|Tools|Symbol Editor"},                                   // 1459
    {"<no token>",                        "000000", 0,    610,   0,  0, 0, "CAM|Utilities|Netlist Extract"},                               // 1460
    {"<no token>",                        "000000", 0,    612,   0,  0, 0, "IDM_UTIL_PANEL"},                                              // 1461
    {"<no token>",                        "000000", 0,    613,   0,  0, 0, "CAM|Utilities|Panelization|Zedezivi"},                         // 1462
    {"<no token>",                        "000000", 0,    614,   0,  0, 0, "IDM_UTIL_REPANEL"},                                            // 1463
    {"<no token>",                        "000000", 0,    622,   0,  0, 0, "NCED|Utilities|Create Drill"},                                 // 1464
    {"<no token>",                        "000000", 0,    638,   0,  0, 0, "NCED|Tables|Define Mill Tabs"},                                // 1465
    {"<no token>",                        "000000", 0,    670,   0,  0, 0, "IDM_UTIL_CAMTEKNEW"},                                          // 1466
    {"<no token>",                        "000000", 0,    680,   0,  0, 0, "IDM_UTIL_CAMTEKOLD"},                                          // 1467
    {"<no token>",                        "000000", 0,    681,   0,  0, 0, "IDM_UTIL_NETWORKPARAM"},                                       // 1468
    {"<no token>",                        "000000", 0,    682,   0,  0, 0, "IDM_UTIL_CAMTEK_JOBLOGEDIT"},                                  // 1469
    {"<no token>",                        "000000", 0,    683,   0,  0, 0, "IDM_UTIL_CAMTEK_JOBRESEND"},                                   // 1470
    {"<no token>",                        "000000", 0,    686,   0,  0, 0, "CAM|Utilities|Assign Single Pt Nets"},                         // 1471
    {"<no token>",                        "000000", 0,    687,   0,  0, 0, "CAM|Utilities|Convert Composite"},                             // 1472
    {"<no token>",                        "000000", 0,    688,   0,  0, 0, "CAM|Utilities|Composite->Layer"},                              // 1473
    {"<no token>",                        "000000", 0,    700,   0,  0, 0, "CAM|Tables|Apertures"},                                        // 1474
    {"<no token>",                        "000000", 0,    701,   0,  0, 0, "CAM|Tables|Padstacks"},                                        // 1475
    {"<no token>",                        "000000", 0,    703,   0,  0, 0, "CAM|Tables|Layers"},                                           // 1476
    {"<no token>",                        "000000", 0,    704,   0,  0, 0, "CAM|Tables|Composites"},                                       // 1477
    {"<no token>",                        "000000", 0,    705,   0,  0, 0, "CAM|Tables|Layers Mapping"},                                   // 1478
    {"<no token>",                        "000000", 0,    706,   0,  0, 0, "CAM|Tables|Layer Sets|User"},                                  // 1479
    {"<no token>",                        "000000", 0,    707,   0,  0, 0, "CAM|Tables|Layer Sets|Blind and Buried"},                      // 1480
    {"<no token>",                        "000000", 0,    708,   0,  0, 0, "CAM|Tables|Layer Sets|MCM Technology"},                        // 1481
    {"<no token>",                        "000000", 0,    709,   0,  0, 0, "CAM|Tables|Layer Sets|User"},                                  // 1482
    {"<no token>",                        "000000", 0,    712,   0,  0, 0, "Part|Tables|Footprint Attributes"},                            // 1483
    {"<no token>",                        "000000", 0,    713,   0,  0, 0, "Panel|Tables|Variable Text"},                                  // 1484
    {"<no token>",                        "000000", 0,    800,   0,  0, 0, "CAM|Macro|Record"},                                            // 1485
    {"<no token>",                        "000000", 0,    801,   0,  0, 0, "CAM|Macro|Stop"},                                              // 1486
    {"<no token>",                        "000000", 0,    802,   0,  0, 0, "CAM|Macro|Play"},                                              // 1487
    {"<no token>",                        "000000", 0,    803,   0,  0, 0, "CAM|Macro|Assign|Menu Items"},                                 // 1488
    {"<no token>",                        "000000", 0,    804,   0,  0, 0, "CAM|Macro|Assign|Function keys"},                              // 1489
    {"<no token>",                        "000000", 0,    806,   0,  0, 0, "CAM|Macro|Absolute"},                                          // 1490
    {"<no token>",                        "000000", 0,    807,   0,  0, 0, "CAM|Macro|Relative"},                                          // 1491
    {"<no token>",                        "000000", 0,    808,   0,  0, 0, "CAM|Macro|Record Settings"},                                   // 1492
    {"<no token>",                        "000000", 0,    809,   0,  0, 0, "CAM|Macro|Edit"},                                              // 1493
    {"<no token>",                        "000000", 0,    811,   0,  0, 0, "IDM_MACRO_1"},                                                 // 1494
    {"<no token>",                        "000000", 0,    812,   0,  0, 0, "IDM_MACRO_2"},                                                 // 1495
    {"<no token>",                        "000000", 0,    813,   0,  0, 0, "IDM_MACRO_3"},                                                 // 1496
    {"<no token>",                        "000000", 0,    814,   0,  0, 0, "IDM_MACRO_4"},                                                 // 1497
    {"<no token>",                        "000000", 0,    815,   0,  0, 0, "IDM_MACRO_5"},                                                 // 1498
    {"<no token>",                        "000000", 0,    816,   0,  0, 0, "IDM_MACRO_6"},                                                 // 1499
    {"<no token>",                        "000000", 0,    817,   0,  0, 0, "IDM_MACRO_MORE"},                                              // 1500
    {"<no token>",                        "000000", 0,    819,   0,  0, 0, "CAM|Macro|Record Comment"},                                    // 1501
    {"<no token>",                        "000000", 0,    820,   0,  0, 0, "IDM_MACRO_ORG"},                                               // 1502
    {"<no token>",                        "000000", 0,    822,   0,  0, 0, "CAM|Macro|Setup Printer"},                                     // 1503
    {"<no token>",                        "000000", 0,    825,   0,  0, 0, "IDM_MACRO_MRU1"},                                              // 1504
    {"<no token>",                        "000000", 0,    826,   0,  0, 0, "IDM_MACRO_MRU2"},                                              // 1505
    {"<no token>",                        "000000", 0,    827,   0,  0, 0, "IDM_MACRO_MRU3"},                                              // 1506
    {"<no token>",                        "000000", 0,    828,   0,  0, 0, "IDM_MACRO_MRU4"},                                              // 1507
    {"<no token>",                        "000000", 0,    829,   0,  0, 0, "IDM_MACRO_MRU5"},                                              // 1508
    {"<no token>",                        "000000", 0,    850,   0,  0, 0, "IDM_STYLE_DCODE"},                                             // 1509
    {"<no token>",                        "000000", 0,    853,   0,  0, 0, "CAM|Settings|Unit"},                                           // 1510
    {"<no token>",                        "000000", 0,    855,   0,  0, 0, "Part|Settings|Snap"},                                          // 1511
    {"<no token>",                        "000000", 0,    856,   0,  0, 0, "IDM_STYLE_VMODE"},                                             // 1512
    {"<no token>",                        "000000", 0,    857,   0,  0, 0, "Cap|Settings|Line"},                                           // 1513
    {"<no token>",                        "000000", 0,    858,   0,  0, 0, "CAM|Settings|Arc/Circle"},                                     // 1514
    {"<no token>",                        "000000", 0,    859,   0,  0, 0, "CAM|Settings|Text"},                                           // 1515
    {"<no token>",                        "000000", 0,    862,   0,  0, 0, "CAM|Settings|View Options"},                                   // 1516
    {"<no token>",                        "000000", 0,    900,   0,  0, 0, "CAM|Help|Contents"},                                           // 1517
    {"<no token>",                        "000000", 0,    902,   0,  0, 0, "CAM|Help|Topic search"},                                       // 1518
    {"<no token>",                        "000000", 0,    904,   0,  0, 0, "CAM|Help|About"},                                              // 1519
    {"<no token>",                        "000000", 0,    905,   0,  0, 0, "CAM|Help|Hot Keys"},                                           // 1520
    {"<no token>",                        "000000", 0,    907,   0,  0, 0, "CAM|Help|Upgrading"},                                          // 1521
    {"<no token>",                        "000000", 0,    908,   0,  0, 0, "CAM|Help|Technical Support"},                                  // 1522
    {"<no token>",                        "000000", 0,    909,   0,  0, 0, "CAM|Help|What's New"},                                         // 1523
    {"<no token>",                        "000000", 0,    910,   0,  0, 0, "IDM_FILE_MRU0"},                                               // 1524
    {"<no token>",                        "000000", 0,    911,   0,  0, 0, "IDM_FILE_MRU1"},                                               // 1525
    {"<no token>",                        "000000", 0,    912,   0,  0, 0, "IDM_FILE_MRU2"},                                               // 1526
    {"<no token>",                        "000000", 0,    913,   0,  0, 0, "IDM_FILE_MRU3"},                                               // 1527
    {"<no token>",                        "000000", 0,    914,   0,  0, 0, "IDM_FILE_MRU4"},                                               // 1528
    {"<no token>",                        "000000", 0,    915,   0,  0, 0, "IDM_FILE_MRU5"},                                               // 1529
    {"<no token>",                        "000000", 0,    926,   0,  0, 0, "CAM|Help|Using Help"},                                         // 1530
    {"<no token>",                        "000000", 0,    980,   0,  0, 0, "Cap|Edit|Change|Endcap"},                                      // 1531
    {"<no token>",                        "000000", 0,    1026,  0,  0, 0, "CAM|Analysis|Part to Part Spacing"},                           // 1532
    {"<no token>",                        "000000", 0,    1027,  0,  0, 0, "CAM|Analysis|Silk to Solder Spacing"},                         // 1533
    {"<no token>",                        "000000", 0,    1028,  0,  0, 0, "CAM|Analysis|Solder Mask to Trace Spacing"},                   // 1534
    {"<no token>",                        "000000", 0,    1029,  0,  0, 0, "Panel|Analysis|Copper Area"},                                  // 1535
    {"<no token>",                        "000000", 0,    1100,  0,  0, 0, "BNED|Add|Fixture Probes|On Top Fixture"},                      // 1536
    {"<no token>",                        "000000", 0,    1101,  0,  0, 0, "BNED|Add|Fixture Probes|On Bottom Fixture"},                   // 1537
    {"<no token>",                        "000000", 0,    1102,  0,  0, 0, "BNED|Add|Stiffener|On Top Fixture"},                           // 1538
    {"<no token>",                        "000000", 0,    1103,  0,  0, 0, "BNED|Add|Stiffener|On Bottom Fixture"},                        // 1539
    {"<no token>",                        "000000", 0,    1104,  0,  0, 0, "BNED|File|New"},                                               // 1540
    {"<no token>",                        "000000", 0,    1105,  0,  0, 0, "BNED|File|Config|Load"},                                       // 1541
    {"<no token>",                        "000000", 0,    1106,  0,  0, 0, "BNED|File|Config|Save"},                                       // 1542
    {"<no token>",                        "000000", 0,    1107,  0,  0, 0, "BNED|File|Export|TTI"},                                        // 1543
    {"<no token>",                        "000000", 0,    1108,  0,  0, 0, "IDM_BN_EXPORTECT"},                                            // 1544
    {"<no token>",                        "000000", 0,    1109,  0,  0, 0, "BNED|File|Export|Circuit-Line"},                               // 1545
    {"<no token>",                        "000000", 0,    1110,  0,  0, 0, "BNED|Edit|Reverse Test Points Staggering"},                    // 1546
    {"<no token>",                        "000000", 0,    1111,  0,  0, 0, "BNED|File|Export|Plate Drills"},                               // 1547
    {"<no token>",                        "000000", 0,    1112,  0,  0, 0, "BNED|Edit|Change|Fixture Origin|Top Fixture"},                 // 1548
    {"<no token>",                        "000000", 0,    1113,  0,  0, 0, "BNED|Edit|Change|Fixture Origin|Bottom Fixture"},              // 1549
    {"<no token>",                        "000000", 0,    1114,  0,  0, 0, "BNED|Edit|Change|Fixture Origin|Both Fixtures"},               // 1550
    {"<no token>",                        "000000", 0,    1115,  0,  0, 0, "BNED|File|Drill Calculation Aid"},                             // 1551
    {"<no token>",                        "000000", 0,    1116,  0,  0, 0, "BNED|Edit|Change|Fixture Probe"},                              // 1552
    {"<no token>",                        "000000", 0,    1117,  0,  0, 0, "BNED|Edit|Change|Stiffener"},                                  // 1553
    {"<no token>",                        "000000", 0,    1119,  0,  0, 0, "BNED|File|Test Point -> Gerber"},                              // 1554
    {"<no token>",                        "000000", 0,    1120,  0,  0, 0, "BNED|Tables|Fixture Drills"},                                  // 1555
    {"<no token>",                        "000000", 0,    1121,  0,  0, 0, "BNED|Info|Find|Unprobed Test Points"},                         // 1556
    {"<no token>",                        "000000", 0,    1122,  0,  0, 0, "BNED|File|Export|IPC-D356"},                                   // 1557
    {"<no token>",                        "000000", 0,    1123,  0,  0, 0, "BNED|File|Export|IPC-D356A"},                                  // 1558
    {"<no token>",                        "000000", 0,    1124,  0,  0, 0, "BNED|Edit|Delete All|Fixture Probes|On Top Fixture"},          // 1559
    {"<no token>",                        "000000", 0,    1125,  0,  0, 0, "BNED|Edit|Delete All|Fixture Probes|On Bottom Fixture"},       // 1560
    {"<no token>",                        "000000", 0,    1126,  0,  0, 0, "BNED|Edit|Delete All|Stiffeners|On Top Fixture"},              // 1561
    {"<no token>",                        "000000", 0,    1127,  0,  0, 0, "BNED|Edit|Delete All|Stiffeners|On Bottom Fixture"},           // 1562
    {"<no token>",                        "000000", 0,    1128,  0,  0, 0, "BNED|Edit|Delete|Fixture Probe"},                              // 1563
    {"<no token>",                        "000000", 0,    1129,  0,  0, 0, "BNED|Edit|Delete|Stiffener"},                                  // 1564
    {"<no token>",                        "000000", 0,    1130,  0,  0, 0, "BNED|Edit|Move|Fixture Probe"},                                // 1565
    {"<no token>",                        "000000", 0,    1131,  0,  0, 0, "BNED|View|Fixture Extent"},                                    // 1566
    {"<no token>",                        "000000", 0,    1151,  0,  0, 0, "FPED|Edit|Delete All|Alignment Pins"},                         // 1567
    {"<no token>",                        "000000", 0,    1152,  0,  0, 0, "FPED|Edit|Delete All|Test Points"},                            // 1568
    {"<no token>",                        "000000", 0,    1153,  0,  0, 0, "BNED|Edit|Move|Test Point"},                                   // 1569
    {"<no token>",                        "000000", 0,    1155,  0,  0, 0, "BNED|Edit|Delete|Test Point"},                                 // 1570
    {"<no token>",                        "000000", 0,    1157,  0,  0, 0, "FPED|File|New"},                                               // 1571
    {"<no token>",                        "000000", 0,    1158,  0,  0, 0, "FPED|File|Create Test Points"},                                // 1572
    {"<no token>",                        "000000", 0,    1159,  0,  0, 0, "FPED|File|Export|Probot"},                                     // 1573
    {"<no token>",                        "000000", 0,    1161,  0,  0, 0, "FPED|File|Export|ATG"},                                        // 1574
    {"<no token>",                        "000000", 0,    1162,  0,  0, 0, "FPED|File|Export|Zoziver-udir"},                               // 1575
    {"<no token>",                        "000000", 0,    1163,  0,  0, 0, "FPED|File|Export|IPC-D356"},                                   // 1576
    {"<no token>",                        "000000", 0,    1164,  0,  0, 0, "FPED|File|Export|IPC-D356A"},                                  // 1577
    {"<no token>",                        "000000", 0,    1165,  0,  0, 0, "FPED|File|Test Point Attribs|Colors"},                         // 1578
    {"<no token>",                        "000000", 0,    1166,  0,  0, 0, "FPED|File|Test Point Attribs|Size"},                           // 1579
    {"<no token>",                        "000000", 0,    1167,  0,  0, 0, "FPED|File|Test Point -> Gerber"},                              // 1580
    {"<no token>",                        "000000", 0,    1171,  0,  0, 0, "FPED|File|Export|Kyvex Neutral"},                              // 1581
    {"<no token>",                        "000000", 0,    1200,  0,  0, 0, "NCED|File|Import|Auto"},                                       // 1582
    {"<no token>",                        "000000", 0,    1201,  0,  0, 0, "NCED|Edit|Delete Tab"},                                        // 1583
    {"<no token>",                        "000000", 0,    1202,  0,  0, 0, "NCED|Edit|Change|Path Properties"},                            // 1584
    {"<no token>",                        "000000", 0,    1203,  0,  0, 0, "NCED|Edit|Change|Path Direction"},                             // 1585
    {"<no token>",                        "000000", 0,    1204,  0,  0, 0, "NCED|Edit|Change|Drill Hit"},                                  // 1586
    {"<no token>",                        "000000", 0,    1205,  0,  0, 0, "NCED|Edit|Change|Mill Tab"},                                   // 1587
    {"<no token>",                        "000000", 0,    1206,  0,  0, 0, "NCED|Add|Drill Hit"},                                          // 1588
    {"<no token>",                        "000000", 0,    1207,  0,  0, 0, "NCED|Add|Drill Circle"},                                       // 1589
    {"<no token>",                        "000000", 0,    1208,  0,  0, 0, "NCED|Add|Drill Slot"},                                         // 1590
    {"<no token>",                        "000000", 0,    1209,  0,  0, 0, "NCED|Add|Drill Text"},                                         // 1591
    {"<no token>",                        "000000", 0,    1210,  0,  0, 0, "NCED|Add|Mill Path"},                                          // 1592
    {"<no token>",                        "000000", 0,    1211,  0,  0, 0, "NCED|Add|Mill Circle"},                                        // 1593
    {"<no token>",                        "000000", 0,    1212,  0,  0, 0, "NCED|Add|Mill Slot"},                                          // 1594
    {"<no token>",                        "000000", 0,    1213,  0,  0, 0, "NCED|Add|Mill Tab"},                                           // 1595
    {"<no token>",                        "000000", 0,    1214,  0,  0, 0, "NCED|Add|Optional Stop"},                                      // 1596
    {"<no token>",                        "000000", 0,    1215,  0,  0, 0, "NCED|Add|Operator Message"},                                   // 1597
    {"<no token>",                        "000000", 0,    1216,  0,  0, 0, "NCED|View|With Compensation"},                                 // 1598
    {"<no token>",                        "000000", 0,    1217,  0,  0, 0, "IDM_NC_VIEW_PATH_DIRECTION"},                                  // 1599
    {"<no token>",                        "000000", 0,    1219,  0,  0, 0, "NCED|Info|Query|All"},                                         // 1600
    {"<no token>",                        "000000", 0,    1220,  0,  0, 0, "NCED|Info|Query|NC Data"},                                     // 1601
    {"<no token>",                        "000000", 0,    1221,  0,  0, 0, "NCED|Info|Query|Mill Paths"},                                  // 1602
    {"<no token>",                        "000000", 0,    1222,  0,  0, 0, "NCED|Info|Query|Drill Paths"},                                 // 1603
    {"<no token>",                        "000000", 0,    1223,  0,  0, 0, "NCED|Info|Query|Tabs"},                                        // 1604
    {"<no token>",                        "000000", 0,    1224,  0,  0, 0, "NCED|Info|Find|Tabs"},                                         // 1605
    {"<no token>",                        "000000", 0,    1225,  0,  0, 0, "NCED|Info|Find|Tool"},                                         // 1606
    {"<no token>",                        "000000", 0,    1227,  0,  0, 0, "NCED|Utilities|Gerber to Drill"},                              // 1607
    {"<no token>",                        "000000", 0,    1228,  0,  0, 0, "NCED|Utilities|Gerber to Mill"},                               // 1608
    {"<no token>",                        "000000", 0,    1229,  0,  0, 0, "NCED|Utilities|NC Data to Gerber"},                            // 1609
    {"<no token>",                        "000000", 0,    1230,  0,  0, 0, "NCED|Utilities|Offset Mill Path"},                             // 1610
    {"<no token>",                        "000000", 0,    1231,  0,  0, 0, "NCED|Utilities|Sort Drill Hits"},                              // 1611
    {"<no token>",                        "000000", 0,    1232,  0,  0, 0, "NCED|Utilities|Sort Mill Paths"},                              // 1612
    {"<no token>",                        "000000", 0,    1233,  0,  0, 0, "NCED|Edit|Change|Drill Order"},                                // 1613
    {"<no token>",                        "000000", 0,    1234,  0,  0, 0, "NCED|Edit|Change|Mill Order"},                                 // 1614
    {"<no token>",                        "000000", 0,    1235,  0,  0, 0, "IDM_NC_SET_SR_IMAGE_ORDER"},                                   // 1615
    {"<no token>",                        "000000", 0,    1236,  0,  0, 0, "CAM|Analysis|Check Mill"},                                     // 1616
    {"<no token>",                        "000000", 0,    1237,  0,  0, 0, "CAM|Analysis|Check Drill"},                                    // 1617
    {"<no token>",                        "000000", 0,    1239,  0,  0, 0, "NCED|Tables|New NC Tool Table"},                               // 1618
    {"<no token>",                        "000000", 0,    1240,  0,  0, 0, "NCED|Tables|Delete NC Tool Table"},                            // 1619
    {"<no token>",                        "000000", 0,    1241,  0,  0, 0, "NCED|Tables|Assign Tool Table to Layer"},                      // 1620
    {"<no token>",                        "000000", 0,    1242,  0,  0, 0, "IDM_NC_TABLE_1"},                                              // 1621
    {"<no token>",                        "000000", 0,    1243,  0,  0, 0, "IDM_NC_TABLE_2"},                                              // 1622
    {"<no token>",                        "000000", 0,    1244,  0,  0, 0, "IDM_NC_TABLE_3"},                                              // 1623
    {"<no token>",                        "000000", 0,    1245,  0,  0, 0, "IDM_NC_TABLE_4"},                                              // 1624
    {"<no token>",                        "000000", 0,    1246,  0,  0, 0, "IDM_NC_TABLE_5"},                                              // 1625
    {"<no token>",                        "000000", 0,    1247,  0,  0, 0, "IDM_NC_TABLE_6"},                                              // 1626
    {"<no token>",                        "000000", 0,    1248,  0,  0, 0, "IDM_NC_TABLE_MORE"},                                           // 1627
    {"<no token>",                        "000000", 0,    1250,  0,  0, 0, "NCED|Edit|Add NC Data Layers"},                                // 1628
    {"<no token>",                        "000000", 0,    1251,  0,  0, 0, "NCED|Edit|Move Tab"},                                          // 1629
    {"<no token>",                        "000000", 0,    1252,  0,  0, 0, "NCED|Edit|Delete Vtx"},                                        // 1630
    {"<no token>",                        "000000", 0,    1253,  0,  0, 0, "NCED|Edit|Move Vtx"},                                          // 1631
    {"<no token>",                        "000000", 0,    1254,  0,  0, 0, "NCED|Edit|Add Vtx"},                                           // 1632
    {"<no token>",                        "000000", 0,    1255,  0,  0, 0, "NCED|Edit|Delete Seg"},                                        // 1633
    {"<no token>",                        "000000", 0,    1256,  0,  0, 0, "NCED|Info|Show|Mill Machine Moves"},                           // 1634
    {"<no token>",                        "000000", 0,    1257,  0,  0, 0, "NCED|Info|Show|Drill Machine Moves"},                          // 1635
    {"<no token>",                        "000000", 0,    1258,  0,  0, 0, "NCED|Info|Show|Set Park Locations"},                           // 1636
    {"<no token>",                        "000000", 0,    1259,  0,  0, 0, "CAM|Info|Find|Drill Errors"},                                  // 1637
    {"<no token>",                        "000000", 0,    1260,  0,  0, 0, "NCED|Edit|Change|Compensation"},                               // 1638
    {"<no token>",                        "000000", 0,    1261,  0,  0, 0, "NCED|Edit|Change|Pilot Holes"},                                // 1639
    {"<no token>",                        "000000", 0,    1262,  0,  0, 0, "NCED|Edit|Change|Tool"},                                       // 1640
    {"<no token>",                        "000000", 0,    1263,  0,  0, 0, "CAM|Tables|NC Tool Tables"},                                   // 1641
    {"<no token>",                        "000000", 0,    1265,  0,  0, 0, "NCED|Edit|Change|Explode|Step and Repeated NC Data"},          // 1642
    {"<no token>",                        "000000", 0,    1273,  0,  0, 0, "NCED|Edit|Change|Mill Path|Chamfer"},                          // 1643
    {"<no token>",                        "000000", 0,    1274,  0,  0, 0, "NCED|Edit|Change|Mill Path|Fillet"},                           // 1644
    {"<no token>",                        "000000", 0,    1275,  0,  0, 0, "NCED|Edit|Change|Mill Path|Plunge/Extract"},                   // 1645
    {"<no token>",                        "000000", 0,    1276,  0,  0, 0, "NCED|Edit|Change|Mill Path|Add Vtx at Intersection"},          // 1646
    {"<no token>",                        "000000", 0,    1277,  0,  0, 0, "CAM|Info|Find|Mill Errors"},                                   // 1647
    {"<no token>",                        "000000", 0,    1278,  0,  0, 0, "NCED|Edit|Change|Mill Path|Segments To Arcs"},                 // 1648
    {"<no token>",                        "000000", 0,    1279,  0,  0, 0, "NCED|Utilities|Segregate Drills"},                             // 1649
    {"<no token>",                        "000000", 0,    1400,  0,  0, 0, "Panel|Panelization|Setup"},                                    // 1650
    {"<no token>",                        "000000", 0,    1401,  0,  0, 0, "Panel|Panelization|Create"},                                   // 1651
    {"<no token>",                        "000000", 0,    1402,  0,  0, 0, "Panel|Panelization|Venting"},                                  // 1652
    {"axy@",                              "000000", 1328, 0,     -1, 1, 0, ""},                                                            // 1653
    {"back@",                             "000000", 1329, 0,     -1, 1, 0, ""},                                                            // 1654
    {"cmd_undo@",                         "000000", 1330, 0,     -1, 1, 0, ""},                                                            // 1655
    {"cmd_redo@",                         "000000", 1331, 0,     -1, 1, 0, ""},                                                            // 1656
    {"end@",                              "000000", 1332, 0,     -1, 1, 0, ""},                                                            // 1657
    {nullptr,                             nullptr,  0,    0,     0,  0, 0, nullptr},                                                       // end row
};
// clang-format on

constexpr std::size_t kTextBytes =
    Str_BlockBytes(kRows, [](const CommandToken& row, auto put) {
        // Counts the bytes for the block by visiting the texts of each row, the name first. pack()
        // adds the same two texts in the same order, and both places must be changed together if a
        // row gets another text, or the check on the block's size below will fail.
        put(row.name);
        // The menu path is counted even when it is empty, since an empty text is still a text.
        // Only the end row has null pointers here, and its offsets then say that there is no text.
        put(row.menuPath);
    });

// The finished table in two parts that belong together: the offsets in the rows mean something
// only for the block of texts beside them. Both are filled in one pass by pack(), so neither
// should be changed or replaced alone.
struct Packed {
    // One place more than there are rows, for the end row. The braces set everything to zero
    // first, and pack() relies on this: it copies only the characters of a format, and the zero
    // left behind them ends the string.
    TokenRow rows[kMacTokenRows + 1] {};
    // The block has exactly the size counted above, with no spare room. A text added in pack() but
    // not counted would not fit.
    TextBlockWriter<kTextBytes> texts {};
};

// Turns the readable rows into the compact form while the program is compiled: texts become
// offsets into one block, and numbers are copied as they are. The row order is kept, so a row
// number means the same line in kRows and in the packed table. This matters because the index by
// name and the accessors of TokenTable work with row numbers.
constexpr Packed pack()
{
    // Built as a local value and returned whole. Its member initialisers clear it, which
    // compile-time evaluation needs as well, since reading or returning unset values is not
    // allowed there.
    Packed packed;
    // The comparison is <= on purpose: the end row must be copied too. With 1,658 rows i runs from
    // 0 to 1658, which makes 1,659 passes, and the last one handles the row of null texts.
    for (int i = 0; i <= kMacTokenRows; ++i) {
        // The source row stays untouched and in use: rowsByName() sorts by the names in kRows, not
        // by the packed ones.
        const CommandToken& from = kRows[i];
        // A reference, not a copy, so the assignments below write straight into the result.
        TokenRow& to = packed.rows[i];
        // The writer stores the text and returns the offset at which it can be found again. For
        // the end row the name is null and the offset is the mark for no text, so a reader must
        // not treat it as a position in the block.
        to.name = packed.texts.add(from.name);
        // Added after the name, in the order in which the texts were counted. Many rows have an
        // empty path, which comes back as an empty string and not as null; a null path belongs to
        // the end row alone.
        to.menuPath = packed.texts.add(from.menuPath);
        // Tokens are not unique, so a token cannot serve as a row number or as a key to a single
        // row. Token 12, for example, stands on rows 14 and 15, once for command 212 and once for
        // command 441, and token 0 is shared by the rows named "<no token>".
        to.token = from.token;
        // The number that the token leads to. It has to be read together with the kind: row 1 has
        // target 165 with kind 0, the Save Defaults command, while row 1096 has target 10519 with
        // kind 1, the operation that clears the markers.
        to.target = from.target;
        // Tells commands (0) from operations (1). Rows with -1 are neither: "axy@" and "end@", for
        // example, have no target and stand for events inside a command. A search by target must
        // check the kind as well, so that it does not stop at such a row.
        to.kind = from.kind;
        // Rows 1329 to 1652 are inactive. They have a command and mostly a menu path but no token
        // of their own, so they can link a command to its menu text but not a macro name to a
        // command.
        to.active = from.active;
        // Kept apart from active, since a retired name may still be active: "change_drill@" on row
        // 70 has both set and leads to command 357, whose handler only reports that it is retired.
        to.obsolete = from.obsolete;
        // The format is stored in place, so an empty array could not be told from a null pointer.
        // This flag keeps the difference, and TokenTable::format returns null when it is false.
        // Only the end row gets false.
        to.hasFormat = from.format != nullptr;
        // The pointer is tested first, so the end row's null format is not read. The loop then
        // stops at the text's own end or after six characters. For "122001" places 0 to 5 are
        // filled and place 6 keeps the zero from the initialisation, which ends the string. A
        // longer format would be cut to six characters without any message.
        for (int k = 0; from.format && k < kTokenFormatLength && from.format[k]; ++k)
            to.format[k] = from.format[k];
    }
    // The offsets are positions and not addresses, so they stay right however the result is copied
    // or moved.
    return packed;
}

// Being constexpr, the table must be worked out by the compiler and needs no start-up code, so it
// can be used by initialisers of other files as well. An error such as a write past the end of an
// array during packing stops the build, because it is not allowed in a constant expression.
constexpr Packed kPacked = pack();
// Holds the counting pass and the packing pass together. If one of them leaves out a text or takes
// one twice, the two sizes differ and the build stops here, instead of leaving an unused tail in
// the block.
static_assert(kPacked.texts.used == kTextBytes, "every text has its place in the block");

// The rows by name for the lookups by name, sorted when the program is compiled: equal names keep
// their row order, so a search by halves meets the first row of a name first.
constexpr std::array<int16_t, kMacTokenRows> rowsByName()
{
    // Has no place for the end row, unlike the packed rows. Its name is null, and
    // compareNameNoCase would read through that pointer. A search in this index therefore has to
    // stop by count and cannot look for an end mark.
    std::array<int16_t, kMacTokenRows> rows {};
    // Starts as the list of row numbers 0, 1, 2 and so on, which the sort then rearranges; the
    // rows themselves stay where they are. The highest number is 1657, well within the 32767 that
    // an int16_t can hold, and two bytes an entry keep the index small.
    for (int i = 0; i < kMacTokenRows; ++i)
        rows[static_cast<size_t>(i)] = static_cast<int16_t>(i);
    // Sorting in a constant expression needs the standard library's constexpr sort, which came
    // with C++20. std::sort may reorder equal elements, so the order among equal names has to come
    // from the comparison itself.
    std::sort(rows.begin(), rows.end(), [](int16_t a, int16_t b) {
        // The lookup must use the same comparison as this sort. Capitals count as small letters,
        // which also fixes the place of the underscore: it comes before the letters here, but
        // would come after them if names were folded to capitals. A search with the other folding
        // would look in the wrong half.
        const int c = compareNameNoCase(kRows[a].name, kRows[b].name);
        // Equal names are decided by their row number, which makes the order complete and the
        // result the same on each build. Example: "file_print@" stands on rows 221, 222, 223, 224
        // and 1183 and keeps that order, so a search for the first match meets row 221 with
        // command 150. For "add_rectangle@" row 14 comes before row 15, so command 212 is met
        // before 441.
        return c < 0 || (c == 0 && a < b);
    });
    // The result begins with the rows named "<no token>", since "<" comes before the letters with
    // which the other names start: row 0 first, then row 1329 and those after it. The named tokens
    // follow in alphabetical order.
    return rows;
}

// Kept as an object of its own with static storage, because kCommandTokens holds a pointer into
// it. Adding, removing or moving rows in kRows needs no work here, as the index is made anew on
// each build; only the row count has to be right.
constexpr std::array<int16_t, kMacTokenRows> kRowsByName = rowsByName();

} // namespace

// The only object that other files see; the readable rows and the packing code stay private to
// this one. It holds three pointers, in the order of the members of TokenTable, into tables that
// last for the whole run, so callers may keep the texts they get from it and must not free them.
// The rows may be walked up to the end row, but the index by name has to be walked by its count.
const TokenTable kCommandTokens {kPacked.rows, kPacked.texts.chars, kRowsByName.data()};

} // namespace cmd_tables
