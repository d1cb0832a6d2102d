# The Windows setup program and the portable archive, both from `cpack` in the cross build:
#   Tarnivel-1.0.0-win64-setup.exe   NSIS, per user, Start-menu shortcut, uninstaller
#   Tarnivel-1.0.0-win64.zip         the same folder to unpack anywhere
# Both hold one folder: the program, the three Qt libraries, the two Qt plugins it loads
# (the Windows platform and the themed style), the compiler's runtime, qt.conf and Qt's
# Hungarian texts for the standard buttons. Nothing else of Qt is shipped.
set(win_dir ${CMAKE_INSTALL_BINDIR})
set(product "Tarnivel összes költeménye")
set(version ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH})

# The third-party libraries are copied and stripped here, so that the setup carries no
# debugging sections (Debian's libstdc++-6.dll is 23 MB with them, 2 MB without).
find_program(MINGW_STRIP NAMES x86_64-w64-mingw32-strip REQUIRED)

set(qt_libs Qt6::Core Qt6::Gui Qt6::Widgets)
set(qt_plugins platforms Qt6::QWindowsIntegrationPlugin styles Qt6::QWindowsVistaStylePlugin)
set(staged ${CMAKE_CURRENT_BINARY_DIR}/windows)
set(staged_files "")
function(stage_stripped source destination)
    get_filename_component(folder ${staged}/${destination} DIRECTORY)
    add_custom_command(
        OUTPUT ${staged}/${destination}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
        COMMAND ${MINGW_STRIP} --strip-unneeded -o ${staged}/${destination} ${source}
        DEPENDS ${source}
        COMMENT "Stripping ${destination} for the Windows package"
        VERBATIM)
    set(staged_files ${staged_files} ${staged}/${destination} PARENT_SCOPE)
endfunction()
foreach(dll IN LISTS tarnivel_mingw_runtime)
    get_filename_component(name ${dll} NAME)
    stage_stripped(${dll} ${name})
endforeach()

# An imported Qt library or plugin, from its release build where it names one.
function(stage_imported target folder)
    get_target_property(location ${target} IMPORTED_LOCATION_RELEASE)
    if(NOT location)
        get_target_property(location ${target} IMPORTED_LOCATION)
    endif()
    get_filename_component(name ${location} NAME)
    stage_stripped(${location} ${folder}${name})
    set(staged_files ${staged_files} PARENT_SCOPE)
endfunction()
foreach(lib IN LISTS qt_libs)
    stage_imported(${lib} "")
endforeach()
while(qt_plugins)
    list(POP_FRONT qt_plugins folder plugin)
    stage_imported(${plugin} ${folder}/)
endwhile()

# Qt's translations are data, the same on every system: the host's Hungarian file gives Yes
# and No as "Igen" and "Nem" on a Hungarian Windows.
find_file(QTBASE_HU_QM qtbase_hu.qm PATHS /usr/share/qt6/translations NO_CMAKE_FIND_ROOT_PATH)
if(QTBASE_HU_QM)
    configure_file(${QTBASE_HU_QM} ${staged}/translations/qtbase_hu.qm COPYONLY)
else()
    message(WARNING "qtbase_hu.qm missing (qt6-translations-l10n): the Windows package will "
                    "show Yes and No in English")
endif()
add_custom_target(windows_runtime ALL DEPENDS ${staged_files})

install(FILES ${staged}/libstdc++-6.dll ${staged}/libgcc_s_seh-1.dll
              ${staged}/libwinpthread-1.dll ${staged}/Qt6Core.dll ${staged}/Qt6Gui.dll
              ${staged}/Qt6Widgets.dll ${PROJECT_SOURCE_DIR}/app/windows/qt.conf
        DESTINATION ${win_dir})
install(DIRECTORY ${staged}/platforms ${staged}/styles DESTINATION ${win_dir})
if(QTBASE_HU_QM)
    install(FILES ${staged}/translations/qtbase_hu.qm DESTINATION ${win_dir}/translations)
endif()

# The setup program and the uninstaller show the program's own bee.
set(setup_icon ${PROJECT_SOURCE_DIR}/app/windows/tarnivel.ico)

if(win_dir STREQUAL ".")
    set(exe_in_folder "Tarnivel.exe")
else()
    string(REPLACE "/" "\\" exe_in_folder "${win_dir}/Tarnivel.exe")
endif()

set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_NAME Tarnivel)
set(CPACK_PACKAGE_VERSION ${version})
set(CPACK_PACKAGE_VENDOR "Kerekes Bence")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://www.example.com/")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${product})
set(CPACK_PACKAGE_FILE_NAME Tarnivel-${version}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Tarnivel)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Tarnivel)
set(CPACK_STRIP_FILES ON)
set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)

# The setup script is ours (packaging/windows/NSIS.template.in): per user, Hungarian, one
# shortcut with a start folder of the user's own.
list(PREPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_SOURCE_DIR}/windows)
set(CPACK_NSIS_DISPLAY_NAME ${product})
set(CPACK_NSIS_PACKAGE_NAME ${product})
set(CPACK_NSIS_URL_INFO_ABOUT "https://www.example.com/")
set(CPACK_NSIS_INSTALLED_ICON_NAME ${exe_in_folder})
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
set(CPACK_TARNIVEL_VERSION_QUAD ${PROJECT_VERSION})
set(CPACK_TARNIVEL_ICON ${setup_icon})
# Where the shortcut starts the program, which writes its working copy there.
set(CPACK_TARNIVEL_START_FOLDER "$LOCALAPPDATA\\Tarnivel")

# The setup program's own file name; the archive keeps the package name.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_SOURCE_DIR}/windows/generators.cmake)

include(CPack)
