# Module registry and the helper that builds one library per module folder.
#
# TRAZEL_TIERS lists every module folder (relative to src/) with its tier. A module may depend on
# any module of a lower tier and on the modules listed before it in its own tier, never on one
# listed after it or in a higher tier. Changing this table is a design decision: say why in the
# commit that does it.
set(TRAZEL_TIERS
  "platform/os:0"      "platform/kerlib:0"
  "platform/kyvexpe:1" "platform/ui:1"      "platform/gdi:1"  "core:1"
  "dispatch:1"         "dialogs:1"          "journal:1"       "geodra:1"
  "model:2"            "ncdata:2"          "paneldata:2"    "walk:2"         "chekra:2"
  "apertures:3"        "picking:3" "polyengine:3" "designdlg:3"
  "library:4" "nc:4" "analysis:4" "polygons:4" "raster:4" "display:4" "designfile:4" "gerber:4" "script:4"
  "edit:5" "layers:5" "nctools:5" "drc:5" "translators:5" "odb:5" "panel:5" "fixture:5" "reports:5" "aoi:5" "autoimp:5" "dfm:5" "optimize:5"
  "shell:6" "desktop:6" "tessel:6" "agents:6" "main:6")

# The module map of the README: for each built module, the header to read first and what the
# module owns. A module that is built must have its line here (configuration fails otherwise).
set(TRAZEL_MODULE_DOCS
  "platform/os|platform/os/os_path.h|files, paths, settings files, processes, archives, clocks, pages and temporary files of the host"
  "platform/kerlib|platform/kerlib/ker_list.h|the base library: lists, strings, variants, files, geometry helpers, notifications"
  "platform/ui|platform/ui/ui_window.h|windows, menus, message boxes, input and the message queue, the headless backend and its scripted responder"
  "platform/gdi|platform/gdi/gdi_dc.h|drawing contexts, pens and brushes, text and glyphs, pages and PNG files"
  "platform/kyvexpe|platform/kyvexpe/kyvexpe.h|the polygon engine: boolean operations, offsets and fills over integer polygons"
  "core|core/app_workspace.h|the workspace record, memory accounting, the message catalogue, settings, text utilities, the token scanner, services tables"
  "dispatch|dispatch/cmd_router.h|the command road: command tokens and registry, routing, the input router, macro journal tokens, display units"
  "dialogs|dialogs/dlg_template.h|the dialog framework: templates and controls, message boxes, the progress meter, modeless dialogs, choosers, scroll bars"
  "geodra|geodra/geodra_api.h|Geodra: the paged geometry database, its arenas, slots, layers, polygons, scanner and undo"
  "chekra|chekra/chk_objctl.h|Chekra: the analysis objects of the fabrication checks, their typed handles, controllers, fixed-record pages and compaction, undo, selection and notification"
  "journal|journal/undo_journal.h|the undo journal: entry kinds, recording and replay of edits"
  "model|model/workspace.h|the design: items, layers, nets, parts, padstacks, apertures' records, selections, the spatial index, step-and-repeat, geometry"
  "designdlg|designdlg/design_dialogs.h|the dialogs that edit the design's records: attributes, notes, the padstack editor and the padstack list"
  "ncdata|ncdata/nc_data.h|NC tools and elements of the design and their undo records"
  "paneldata|paneldata/pnl_data.h|the panel records of the design and their undo records"
  "walk|walk/walk_obj.h|walkers over board, panel and NC data, extents and flattening"
  "apertures|apertures/ap_module.h|aperture shapes, the D-code table and its numbering, aperture lists and files, custom aperture building"
  "polyengine|polyengine/poly_items.h|conversions between design items and the polygon engine, arcs as chords of a fixed step, the geometry of closed vertex lists: orientation, point location, self-crossing, polygons made and merged, and picked objects, a selection, a layer's copper in a box and composites as engine geometry"
  "optimize|optimize/d2f.h|draws to flash: painted pads of photoplot data found by a shown pattern or by the pad shape recognition (rectangle, round, oblong) and turned into flashes; the polygon conversions: Draw To Raster Poly, Raster Poly To Vector Poly, Draw To One-Up Border and Draw To Symbol"
  "polygons|polygons/poly_fill.h|polygon fills (hatch rows, flash grids, vector solid and border lines, by an exact scan-line crossing), the current fill settings and their macro operations, outline offset and cut-line splitting, the nesting of polygon lists, and data optimization (Remove Redundant Pads: duplicate flashes, via and pin pads), the data log and the summary log"
  "nc|nc/files/exc_read.h|NC files: the Excellon and SM1000/SM3000 readers, the build context, the export writer, the NC import and export operations, the merging of part and symbol NC data and the flattening of the panel's NC data, NC data as photoplot data"
  "library|library/library.h|fonts and text: the registry, stroke fonts (the default Simple), shape fonts, TrueType faces, font lists and maps, text layout into stroke items and its extents, the text style dialog"
  "analysis|analysis/net_extract.h|netlist extraction from the copper, plane areas of negative planes, the analysis database, its geometry, fills, checks and copper islands"
  "gerber|gerber/gbr_import.h|the photoplot readers (Gerber RS-274-D and -X, Fire 9XXX, Barco DPF), the format guesser, the contour output and the photoplot interpreter"
  "raster|raster/ras_draw.h|the monochrome raster engine: bitmaps, aperture masks, edge tables, scan conversion, bitmap files and compare"
  "picking|picking/pick.h|cursor, rubber band, picking, selection lists, pick filters, area selection and measuring"
  "designfile|designfile/dsn_file.h|the native design file: save, open, merge and export of the whole design, the fill pattern files, and the film box with its set-up dialog"
  "script|script/mac_play.h|macros (record and play, queries) and the script language"
  "autoimp|autoimp/autoimp_job.h|AutoImport: the recognition of every file of a job folder, the format guesses, the pairing of aperture files and the import of the whole job"
  "drc|drc/drc_ops.h|the design rule checks: the rule operations, the DRC rules file, the checks of a pass (clearances, sizes, redundant pads, annular rings, drills without pads, pads without drills and drills to copper) with their histogram mode and the recorded pass operations, the test-only checks of a new object, the padstack layer tests, the DRC error report, copying violations onto a layer, the Error Control Panel"
  "translators|translators/trx_services.h|CAD translators' pad and flash writers, netlist formats and their commands, the CAD Data commands and the translation core"
  "odb|odb/odb_job.h|ODB++ product models: the object framework, the structured and line-record text files with their error log, legal names and dynamic texts, attribute definitions and values, the standard font, the job and its directory tree, unpacked from and packed into archives in a private folder, the import and export operations with the import's errors and step-choice dialogs, the export of the design and the panel as a job, transforms and file utilities"
  "edit|edit/xform/xf_edit.h|the editing commands: transform engine and edit operations over a selection, placement and extents of parts and selections, item shape operations, vertex and segment editing, the edit selection layer, selection modes, pick filters and edit options, explode and step-and-repeat flattening, the Change commands' operations, Sectorize and Break at Vertex, the origin and anchor commands, trimming lines to a drawn cutting edge, the Add commands, markers and tooling origins, pad snap, the area fill's raster phase, vias and wires, symbol and panel placement, joining segments and fitting arcs into polylines"
  "nctools|nctools/nc_tools.h|NC tool services: assigning a tool table to a layer, the NC tool table, compensation and mill tab dialogs with their operations, combining tools and sorting tool tables, Create Drill and its report, the Add NC circle command, the current NC layer checks, the NC editor's utility commands (Add Drill Hit, Find Tool and Tabs, optional stops, operator messages, machine moves) and the conversions between photoplot and NC data"
  "fixture|fixture/tp_check.h|the test fixture and flying probe editors: test point qualification by the selection filter, the creation of test points from the nets' pads, their drill offset and staggering, the test point operations and commands, and the tester exports"
  "panel|panel/pnl_ops.h|the panel editor: its numbered operations, the image layout, symbol placing, preparing the panel and its context queries, the Setup, Create and Vent dialogs with their preview"
  "layers|layers/lyr_commands.h|the layer commands: active and top layer, layer attributes by operation, Set and Kill Layer, the layer chooser and type walker, the layer map, the layer order and renumbering, the Layer Table, the import layer mapping, and layer removal, scaled layer copies and layer align"
  "desktop|desktop/ui_qt.h|the desktop backend of the window system (the only module that sees Qt), a library the program loads when a run opens a window or writes a PDF"
  "display|display/disp_pass.h|the display engine: view transform, drawing passes, primitives, flashes and their cache, layers, grid, repaint, palette"
  "aoi|aoi/aoi_job.h|the AOI job export: the job, its layer set-ups, scan shapes, frames, excluded zones and step-and-repeat set-up, the station's machine description, the Camtek settings, new jobs from the design, the job file, the job-file dialog and the job log, the layer output files and images, the AOI server's notices and flag files"
  "reports|reports/prt_engine.h|printing: printer settings and their files, paper sizes and pens, plot lists and the grid layout, the print engine, the plot operations, the Print dialog and Print Display"
  "dfm|dfm/dfm_module.h|the fabrication checks of the Analysis menu: acid traps, slivers, pin holes, solder bridges and copper area, their parameter sets, repairs, dialogs and commands"
  "tessel|tessel/fds_store.h|Tessel's reader core: the form store of keyword forms, its pools and interned values, the Vorlax text reader and printer, searching and comparing forms, and over them the design database schema, the reader session, attribute access, design loading and validation, the enumeration tables, and the query layer: object references, iterators over the schema's sets, name caches, the pin-to-net table and the address functions, and over them the converter's front end: the reader record that opens a Corrin design, the query interface (references, kinds, iterators, design-wide sets, header queries), the command line, the conversion driver that writes a Trazel design file, its stages (layers, fonts, texts, drawings and the border; components with their footprints and pads; nets with vias, test points and routes; copper shapes, hatches and plane thermals), and the converter's aperture table over the workspace's D-code table"
  "agents|agents/agt_session.h|the agents Rulora and Pricora: their forms as data with the logic of their events, the settings and job files, the start-up with its flag file, the forms' dialogs and a headless driver for tests"
  "shell|shell/app_main.h|the workstation's shell: start-up and shut-down, main window, menus, tool bar, status bar, commands and dialogs of the application")

# Function prefixes: each belongs to one module, the one that owns what its functions work on
# (the structure test checks every function a module's files define at the start of a line).
# TRAZEL_PREFIX_GUESTS lists the prefixes a module also uses though another module owns them:
# mostly names the product's design documents give to functions that our finer split of the
# program placed beside their callers (the `Ui_` message boxes of the dialog framework, the
# `App_` shell services the command road offers), and file-local helpers named after the records
# they read. A module's list only shrinks; a new function takes its module's own prefix.
set(TRAZEL_PREFIXES
  "platform/os|Clock Ini Os Path Svc"
  "platform/kerlib|SSM Sys UI"
  "platform/kyvexpe|KyvexPE Poly"
  "platform/ui|Ui UiHeadless UiResponder"
  "platform/gdi|Gdi"
  "core|Arc Bak Chr Core Dir Kw Mem Msg Pref Scan Str"
  "dispatch|Cmd"
  "dialogs|Help Meter"
  "journal|Undo"
  "geodra|D DBM Db F SGU SYS Sdb"
  "chekra|Chk"
  "model|ApBase ApParamDesc Attr Cmpst Comp Dev DrcData DrcPass DrcRef DrcViol Err Fmt Font FpRule Geom Item LSet Layer List Mark Model ModelUndo Name Net Node Note Obj Part Pin PinName PolyParams Pstk SelList Spat StepRpt Sym Text TextStyle TextVar Tf Tp Tpf TrapEdge Units Via Vtx Ws XfMatrix XfPoint"
  "ncdata|DrillSeq DrillSpec DrillSym Mill MillTab MillTabFile Nc NcCorner NcData NcEd NcRound NcTool NcToolMap NcUndo Rec"
  "paneldata|Border Pnl PnlData Vent"
  "walk|Ext Walk"
  "apertures|Ap ApCustom ApFab ApFile ApIter ApList ApText ApThermal ApTmpl CapBuild Dcode DcodeUndo Gap SList TempAp"
  "polyengine|PolyEng"
  "designdlg|DesignDlg"
  "polygons|Log PadIndex PadRem PolyCfg PolyDcode PolyFill PolyNest PolyShape PolyUnion Outline Region PolyCut OvUn Cvd PolyDlg PolyWin"
  "optimize|D2f LineCorner TD PadIso R2V D2b D2r D2s ConvPick Opt"
  "nc|DrlTxt Exc NcBuild NcDrillImport NcExport NcFile NcGerber NcHit NcImport NcMillImport NcReport NcSym NcUpkeep NcWriter Sm Sm1000 Sm3000"
  "library|Efn FontList FontMap LibFont LibStyle Library Shp Shx TextDlg TextLayout Ttf"
  "raster|RFill Ras RasPoints"
  "picking|AreaSel Cur Filt Inp IntList Meas Pick Sel SelGroup Snap"
  "display|Disp Pal View"
  "designfile|Dsn Dsn60 Film NcTblFile PolyPat"
  "analysis|Ana Fab NetCheck NetEx NetExtract Plane"
  "gerber|Barco Cont Contour Ctr DrlExp Gbr GbrFile GbrGuess GbrNames Gx Hpgl Imp Plot ZedeZivi"
  "script|Bas Dbg FKey Mac Script"
  "edit|AFill Add AddComp AddPart AddPour AddSym AddTools AddVia AddWire Arcs BridgeRun Chg Edit EditSel Explode Join Marker Org SnapPad SrFlatten TextCmd Trim Txt Xf"
  "nctools|DrillAssignTblDlg DrillCreate DrillCreateDlg DrillSortDlg G2Nc MillTabDlg NcAna NcAssign NcAssignDlg NcCircle NcCompTblDlg NcTblDlg NcTools"
  "panel|PnlOps PnlVent"
  "fixture|Bn Fp FpAdj FpAdjEdit FpNet Tfx"
  "layers|CmpConv DevDlg LMap Lyr LyrCmd LyrMap LyrOrd LyrTbl LyrWalk NcLyr"
  "autoimp|AutoImp"
  "aoi|Aoi AoiBox AoiCmpst AoiCtx AoiDlg AoiFlow AoiFrame AoiImg AoiIni AoiJob AoiJobDlg AoiJobFile AoiLayer AoiLayerForm AoiLearnParam AoiList AoiLog AoiNet AoiOut AoiPath AoiPick AoiPref AoiRpt AoiShape AoiSr AoiStr AoiText AoiView AoiZone"
  "reports|FpinSel P2p Prt Qry Rpt RptAnalysis RptCopper RptDrill RptPanelCopper"
  "drc|Bridge Dbq Drc DrcBar DrcCommand DrcCut DrcQry DrcDlg DrcHisto DrcLists DrcMake DrcNav DrcOps DrcRpt DrcRules DrcRun DrcRuns ErrPanel LyrCmp Silk"
  "translators|Bs Cad Cadx Corrin Dxf DxfBlocks DxfCmd DxfExport DxfExportDlg DxfImportDlg DxfOp DxfOut DxfScale DxfSkipDlg Gencad Ipc350 Ipc356 Mentor NetFmt Nl NlBuild NlConv NlIpc NlLex NlNames NlNcf NlRec NlReport Ostrel Tdrop Trx Uf Vlx Vorlax Vtr Zarnoc Zasc ZascOut Zrn"
  "odb|Odb OdbCmd OdbOp OdbSymbol"
  "dfm|AcidTrap AcidTrapParm BridgeParm CopArea Dfm DfmParm FabRun PinHole PinHoleParm Sliver SliverParm SolderBridge Starved StarvedParm Thermal"
  "shell|About App AppPath AppPref BPart Banner ColorDlg Coord DcodeDlg Ed Fext File Find Grid Hover Info Lib Line LyrBar MacDlg Menu Mru NcTblMenu Pan PadsToPstk PathDlg PinLbl QPart Sb SnapSelect Tb UnitsDlg Util ViewCmd"
  "desktop|UiQt"
  "tessel|Addr Cvt Dml EvalPad Fds Iter Pi Rd RdAnnoFig RdArea RdAttr RdBondPad RdChar RdComp RdCompCopper RdCopHatch RdCopper RdDesign RdEvalPad RdFig RdFlash RdFont RdFontSym RdGeom RdHatch RdHatchLine RdIsland RdLabel RdLayer RdNamed RdNet RdObj RdPack RdPackAlt RdPackAltTerm RdPadAssign RdPadCode RdPadList RdPadShape RdPadTaper RdPart RdPartTerm RdPin RdPinRef RdPlane RdRead RdRoute RdSignal RdStdPad RdStyle RdSubFont RdSym RdSymData RdSymFig RdSymText RdTech RdTestpoint RdText RdVia RdXfm Sem"
  "agents|Agt"
)
set(TRAZEL_PREFIX_GUESTS
  "core|App Ws"
  "dispatch|App Mac Ui Units"
  "dialogs|Bas Ui"
  "model|Dsn"
  "fixture|Tp Tpf"
  "shell|Ui"
  "tessel|Ap Sym Util"
)

# Third-party libraries that may appear only in one module's folder.
set(TRAZEL_CONFINED_LIBS
  "Qt6::=desktop"
  "polyclipping=platform/kyvexpe")

function(_trazel_tier_of path out_tier out_index)
  set(index 0)
  foreach(entry IN LISTS TRAZEL_TIERS)
    string(REPLACE ":" ";" parts "${entry}")
    list(GET parts 0 name)
    list(GET parts 1 tier)
    if(name STREQUAL path)
      set(${out_tier} ${tier} PARENT_SCOPE)
      set(${out_index} ${index} PARENT_SCOPE)
      return()
    endif()
    math(EXPR index "${index} + 1")
  endforeach()
  message(FATAL_ERROR "Module '${path}' is not in the tier table (cmake/TrazelModules.cmake)")
endfunction()

# The library target of a module folder: trazel_<folder with '/' as '_'>; Geodra and Chekra keep
# the names of their deliverables.
function(trazel_module_target path out)
  if(path STREQUAL "geodra" OR path STREQUAL "chekra")
    set(${out} ${path} PARENT_SCOPE)
  else()
    string(REPLACE "/" "_" flat "${path}")
    set(${out} "trazel_${flat}" PARENT_SCOPE)
  endif()
endfunction()

function(_trazel_check_confined path libs)
  foreach(lib IN LISTS libs)
    foreach(rule IN LISTS TRAZEL_CONFINED_LIBS)
      string(REPLACE "=" ";" parts "${rule}")
      list(GET parts 0 prefix)
      list(GET parts 1 home)
      string(FIND "${lib}" "${prefix}" at)
      if(at EQUAL 0 AND NOT path STREQUAL home)
        message(FATAL_ERROR "Module '${path}' links '${lib}', which only '${home}' may use")
      endif()
    endforeach()
  endforeach()
endfunction()

# The standard headers a module of some size precompiles (trazel_add_module).
set(TRAZEL_PRECOMPILED_HEADERS <cstdint> <cstddef> <climits> <cstdlib> <cstdio> <cstring> <cctype> <cmath> <new>
    <utility> <algorithm> <functional> <memory> <string> <string_view> <vector> <map> <unordered_map>)

# trazel_add_module(<folder> [SHARED | PLUGIN] [SUBDIRS <sub>...] [DEPS <module folders>...] [LIBS <libs>...])
# Sources are the .cpp files of src/<folder>, src/<folder>/internal and each named subfolder.
# A PLUGIN is a shared library beside the programs, which a program loads when a run needs it
# (trazel_take_plugin): it links its LIBS alone and takes what it uses of its DEPS from the
# program, so that the program's one copy of each module's state serves both.
function(trazel_add_module path)
  cmake_parse_arguments(M "SHARED;PLUGIN" "" "SUBDIRS;DEPS;LIBS" ${ARGN})
  _trazel_tier_of("${path}" my_tier my_index)
  trazel_module_target("${path}" target)

  set(globs "${CMAKE_SOURCE_DIR}/src/${path}/*.cpp" "${CMAKE_SOURCE_DIR}/src/${path}/internal/*.cpp")
  foreach(sub IN LISTS M_SUBDIRS)
    list(APPEND globs "${CMAKE_SOURCE_DIR}/src/${path}/${sub}/*.cpp")
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${globs})
  if(NOT sources)
    message(FATAL_ERROR "Module '${path}' has no sources")
  endif()

  set(dep_scope PUBLIC)
  set(lib_scope PUBLIC)
  if(M_PLUGIN)
    add_library(${target} SHARED ${sources})
    set_target_properties(${target} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
    # A program that links the plugin (a test) links its dependencies itself; one that loads it
    # has them already.
    set(dep_scope INTERFACE)
    set(lib_scope PRIVATE)
    set(imports "${CMAKE_BINARY_DIR}/plugins/${target}")
    add_custom_command(OUTPUT ${imports}.dynlist ${imports}.ld
                       COMMAND sh ${CMAKE_SOURCE_DIR}/tools/plugin-imports.sh $<TARGET_FILE:${target}> ${imports}.dynlist
                               ${imports}.ld
                       DEPENDS ${target} ${CMAKE_SOURCE_DIR}/tools/plugin-imports.sh
                       COMMENT "Listing what ${target} takes from the program" VERBATIM)
    add_custom_target(${target}_imports DEPENDS ${imports}.dynlist ${imports}.ld)
    set_target_properties(${target} PROPERTIES TRAZEL_PLUGIN ON)
  elseif(M_SHARED)
    add_library(${target} SHARED ${sources})
  else()
    add_library(${target} STATIC ${sources})
  endif()
  string(REPLACE "/" "_" alias "${path}")
  add_library(trazel::${alias} ALIAS ${target})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wno-missing-field-initializers)
  # Each source parsed the same standard headers again, a third of what a library file cost to
  # compile in the sanitizer build: a module of some size parses them once, into its own
  # precompiled header (made with its own flags, so none has to match another's).
  list(LENGTH sources source_count)
  if(source_count GREATER_EQUAL 8)
    target_precompile_headers(${target} PRIVATE ${TRAZEL_PRECOMPILED_HEADERS})
  endif()

  foreach(dep IN LISTS M_DEPS)
    _trazel_tier_of("${dep}" dep_tier dep_index)
    if(dep_tier GREATER my_tier OR (dep_tier EQUAL my_tier AND dep_index GREATER_EQUAL my_index))
      message(FATAL_ERROR "Module '${path}' (tier ${my_tier}) may not depend on '${dep}' "
                          "(tier ${dep_tier}): a lower module declares a service, a higher one provides it")
    endif()
    trazel_module_target("${dep}" dep_target)
    target_link_libraries(${target} ${dep_scope} ${dep_target})
  endforeach()

  _trazel_check_confined("${path}" "${M_LIBS}")
  if(M_LIBS)
    target_link_libraries(${target} ${lib_scope} ${M_LIBS})
  endif()
  set_property(GLOBAL APPEND PROPERTY TRAZEL_MODULES "${path}")
  set_property(GLOBAL PROPERTY TRAZEL_DEPS_${alias} "${M_DEPS}")
endfunction()

# Writes what configuration learnt of the modules (each one's tier and declared dependencies, and
# its line of the module map) to a script that the structure checks include.
function(trazel_write_module_manifest file)
  get_property(built GLOBAL PROPERTY TRAZEL_MODULES)
  set(modules "")
  foreach(entry IN LISTS TRAZEL_TIERS)
    string(REPLACE ":" ";" parts "${entry}")
    list(GET parts 0 path)
    if(path IN_LIST built)
      list(APPEND modules "${path}")
    endif()
  endforeach()
  set(text "# Generated at configuration from cmake/TrazelModules.cmake and src/CMakeLists.txt.\n")
  string(APPEND text "set(TRAZEL_MODULES \"${modules}\")\n")
  foreach(path IN LISTS modules)
    _trazel_tier_of("${path}" tier index)
    string(REPLACE "/" "_" alias "${path}")
    get_property(deps GLOBAL PROPERTY TRAZEL_DEPS_${alias})
    set(doc "")
    foreach(entry IN LISTS TRAZEL_MODULE_DOCS)
      string(FIND "${entry}" "${path}|" at)
      if(at EQUAL 0)
        set(doc "${entry}")
      endif()
    endforeach()
    if(doc STREQUAL "")
      message(FATAL_ERROR "Module '${path}' has no line in TRAZEL_MODULE_DOCS (cmake/TrazelModules.cmake)")
    endif()
    string(REPLACE "|" ";" parts "${doc}")
    list(LENGTH parts fields)
    if(NOT fields EQUAL 3)
      message(FATAL_ERROR "The map line of module '${path}' needs three fields (no ';' in its text)")
    endif()
    list(GET parts 1 header)
    if(NOT EXISTS "${CMAKE_SOURCE_DIR}/src/${header}")
      message(FATAL_ERROR "The entry header '${header}' of module '${path}' does not exist")
    endif()
    string(APPEND text "set(TRAZEL_TIER_${alias} ${tier})\n")
    string(APPEND text "set(TRAZEL_DEPS_${alias} \"${deps}\")\n")
    string(APPEND text "set(TRAZEL_DOC_${alias} [==[${doc}]==])\n")
  endforeach()
  file(WRITE "${file}" "${text}")
endfunction()

# trazel_add_program(<name> SOURCES <files>... DEPS <module folders>...)
function(trazel_add_program name)
  cmake_parse_arguments(P "" "" "SOURCES;DEPS;LIBS" ${ARGN})
  add_executable(${name} ${P_SOURCES})
  target_compile_options(${name} PRIVATE -Wall -Wextra -Wshadow)
  foreach(dep IN LISTS P_DEPS)
    trazel_module_target("${dep}" dep_target)
    target_link_libraries(${name} PRIVATE ${dep_target})
  endforeach()
  _trazel_check_confined("main" "${P_LIBS}")
  target_link_libraries(${name} PRIVATE ${P_LIBS})
  target_link_options(${name} PRIVATE ${TRAZEL_PROGRAM_LINK_OPTIONS})
endfunction()

# trazel_take_plugin(<program> <module folder> [LINKED])
# The program exports to the plugin module what the plugin takes from it, and its link keeps all
# of that. Without LINKED the program loads the plugin itself when it needs it (it is built
# first); with LINKED (tests of the plugin) the program links it.
function(trazel_take_plugin program path)
  cmake_parse_arguments(T "LINKED" "" "" ${ARGN})
  trazel_module_target("${path}" target)
  set(imports "${CMAKE_BINARY_DIR}/plugins/${target}")
  add_dependencies(${program} ${target} ${target}_imports)
  target_link_options(${program} PRIVATE "LINKER:--dynamic-list=${imports}.dynlist" "${imports}.ld")
  set_property(TARGET ${program} APPEND PROPERTY LINK_DEPENDS ${imports}.dynlist ${imports}.ld)
  if(T_LINKED)
    target_link_libraries(${program} PRIVATE ${target})
  else()
    get_target_property(deps ${target} INTERFACE_LINK_LIBRARIES)
    target_link_libraries(${program} PRIVATE ${deps})
  endif()
endfunction()

# trazel_add_module_test(<folder> [SHARDS <n>] [SUBDIRS <sub>...] [DEPS <extra modules>...]
#                        [LIBS <libs>...])
# One test executable per module: tests/<folder>/*.cpp (and each named subfolder, mirroring the
# module's own) linked with the module alone. With SHARDS its tests run as n CTests
# (<folder>_0 ...), so a long module shares the machine's cores instead of ending the run last.
function(trazel_add_module_test path)
  cmake_parse_arguments(T "" "SHARDS" "SUBDIRS;DEPS;LIBS" ${ARGN})
  trazel_module_target("${path}" target)
  string(REPLACE "/" "_" flat "${path}")
  set(test_target "test_${flat}")
  set(globs "${CMAKE_SOURCE_DIR}/tests/${path}/*.cpp")
  foreach(sub IN LISTS T_SUBDIRS)
    list(APPEND globs "${CMAKE_SOURCE_DIR}/tests/${path}/${sub}/*.cpp")
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${globs})
  add_executable(${test_target} ${sources} ${CMAKE_SOURCE_DIR}/tests/support/test_paths.cpp)
  target_compile_options(${test_target} PRIVATE -Wall -Wextra)
  target_include_directories(${test_target} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  set(extra "")
  foreach(dep IN LISTS T_DEPS)
    trazel_module_target("${dep}" dep_target)
    list(APPEND extra ${dep_target})
  endforeach()
  get_target_property(plugin ${target} TRAZEL_PLUGIN)
  if(plugin)
    trazel_take_plugin(${test_target} "${path}" LINKED)
  else()
    target_link_libraries(${test_target} PRIVATE ${target})
  endif()
  target_link_libraries(${test_target} PRIVATE ${extra} ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  if(NOT T_SHARDS)
    add_test(NAME ${flat} COMMAND ${test_target})
    set_tests_properties(${flat} PROPERTIES ENVIRONMENT "TRAZEL_TEST_DATA_DIR=${CMAKE_SOURCE_DIR}/tests/data")
    return()
  endif()
  math(EXPR last "${T_SHARDS} - 1")
  foreach(shard RANGE ${last})
    add_test(NAME ${flat}_${shard} COMMAND ${test_target})
    set_tests_properties(${flat}_${shard} PROPERTIES ENVIRONMENT
      "TRAZEL_TEST_DATA_DIR=${CMAKE_SOURCE_DIR}/tests/data;GTEST_TOTAL_SHARDS=${T_SHARDS};GTEST_SHARD_INDEX=${shard}")
  endforeach()
endfunction()
