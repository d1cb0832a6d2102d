# The Windows build: the program's resources, the libraries copied beside it, and the tests
# run under Wine where the build is a cross build.

# The compiler's own runtime libraries, which a MinGW program loads at start.
set(tarnivel_mingw_runtime "")
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
        message(FATAL_ERROR "${dll} not found beside ${CMAKE_CXX_COMPILER}")
    endif()
    list(APPEND tarnivel_mingw_runtime ${path})
endforeach()

get_target_property(tarnivel_qt_core_dll Qt6::Core IMPORTED_LOCATION_RELEASE)
get_filename_component(tarnivel_qt_bin_dir ${tarnivel_qt_core_dll} DIRECTORY)
get_filename_component(tarnivel_qt_prefix ${tarnivel_qt_bin_dir} DIRECTORY)

# Copies the Qt libraries and plugins the program loads, the compiler's runtime and Qt's
# translations of its standard buttons beside target, after every link: a Windows program
# finds its libraries in its own folder (there is no windeployqt for MinGW here).
function(tarnivel_deploy_windows target)
    set(dir $<TARGET_FILE_DIR:${target}>)
    set(qt_dlls "")
    foreach(module Core Gui Widgets)
        list(APPEND qt_dlls $<TARGET_FILE:Qt6::${module}>)
    endforeach()
    set(commands
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${qt_dlls} ${tarnivel_mingw_runtime} ${dir}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}/platforms ${dir}/styles
        COMMAND ${CMAKE_COMMAND} -E copy_if_different
                ${tarnivel_qt_prefix}/plugins/platforms/qwindows.dll ${dir}/platforms
        COMMAND ${CMAKE_COMMAND} -E copy_if_different
                ${tarnivel_qt_prefix}/plugins/styles/qwindowsvistastyle.dll ${dir}/styles
        COMMAND ${CMAKE_COMMAND} -E copy_if_different
                ${PROJECT_SOURCE_DIR}/app/windows/qt.conf ${dir})
    # Qt's own translations are the same files on every system; the host's serve.
    set(translation /usr/share/qt6/translations/qtbase_hu.qm)
    if(EXISTS ${translation})
        list(APPEND commands
            COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}/translations
            COMMAND ${CMAKE_COMMAND} -E copy_if_different ${translation} ${dir}/translations)
    else()
        message(STATUS "${translation} missing: Yes and No stay in English on Windows")
    endif()
    add_custom_command(TARGET ${target} POST_BUILD ${commands} VERBATIM)
endfunction()

# The program's manifest, for the tests too: they run with its DPI awareness, common controls
# and long paths, as the program does.
set(TARNIVEL_TEST_MANIFEST_RC ${PROJECT_BINARY_DIR}/tests/manifest.rc)
file(CONFIGURE OUTPUT ${TARNIVEL_TEST_MANIFEST_RC} CONTENT
     "#include <winuser.h>\nCREATEPROCESS_MANIFEST_RESOURCE_ID RT_MANIFEST \"${PROJECT_SOURCE_DIR}/app/windows/tarnivel.manifest\"\n")

if(CMAKE_CROSSCOMPILING)
    # Tests run through Wine, in a Wine prefix of the build tree's own that the first test
    # makes afresh, with the Qt and runtime libraries found on the path.
    find_program(TARNIVEL_WINE wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH REQUIRED)
    set(TARNIVEL_WINE_PREFIX ${PROJECT_BINARY_DIR}/wineprefix)
    set(dll_dirs ${tarnivel_qt_bin_dir})
    foreach(dll ${tarnivel_mingw_runtime})
        get_filename_component(dir ${dll} DIRECTORY)
        list(APPEND dll_dirs ${dir})
    endforeach()
    list(REMOVE_DUPLICATES dll_dirs)
    string(REPLACE ";" ":" dll_dirs "${dll_dirs}")
    set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/tools/windows/wine-run.sh
        ${TARNIVEL_WINE} ${TARNIVEL_WINE_PREFIX} ${dll_dirs})
endif()
