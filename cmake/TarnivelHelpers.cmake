# Compiler settings shared by every target of the tree.
function(tarnivel_target_defaults target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    if(TARNIVEL_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS)
    if(TARNIVEL_SANITIZE)
        target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                 -fno-sanitize-recover=undefined)
        target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    endif()
endfunction()

# One Qt Test executable per unit, registered with CTest.
#   tarnivel_add_test(NAME name SOURCES a.cpp ... LIBRARIES lib ... [LABELS l ...])
function(tarnivel_add_test)
    cmake_parse_arguments(T "" "NAME" "SOURCES;LIBRARIES;LABELS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    tarnivel_target_defaults(${T_NAME})
    target_link_libraries(${T_NAME} PRIVATE Qt6::Test ${T_LIBRARIES})
    target_compile_definitions(${T_NAME} PRIVATE TARNIVEL_SOURCE_DIR="${TARNIVEL_TEST_SOURCE_DIR}"
                                                 TARNIVEL_BINARY_DIR="${TARNIVEL_TEST_BINARY_DIR}")
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    set_tests_properties(${T_NAME} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp"
        LABELS "${T_LABELS}")
    if(WIN32)
        target_sources(${T_NAME} PRIVATE ${TARNIVEL_TEST_MANIFEST_RC})
        # Qt's offscreen platform reads its faces from a folder, not from the system: the
        # system's own folder of faces, as the windows platform would find them.
        set_property(TEST ${T_NAME} APPEND PROPERTY ENVIRONMENT "QT_QPA_FONTDIR=C:/windows/Fonts")
    endif()
    if(CMAKE_CROSSCOMPILING AND WIN32)
        set_tests_properties(${T_NAME} PROPERTIES FIXTURES_REQUIRED wine_prefix)
    endif()
endfunction()

# The tree's folders as a test sees them: under Wine the host's file system is drive Z.
if(CMAKE_CROSSCOMPILING AND WIN32)
    set(TARNIVEL_TEST_SOURCE_DIR Z:${PROJECT_SOURCE_DIR})
    set(TARNIVEL_TEST_BINARY_DIR Z:${PROJECT_BINARY_DIR})
else()
    set(TARNIVEL_TEST_SOURCE_DIR ${PROJECT_SOURCE_DIR})
    set(TARNIVEL_TEST_BINARY_DIR ${PROJECT_BINARY_DIR})
endif()

# Lets target and whatever links it include the headers of the calling folder, spelt from
# the top of the tree ("store/poemlist.h"), and no other folder: the include root is a folder
# of the build tree holding one symbolic link to the source folder.
function(tarnivel_export_folder target)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    set(root ${PROJECT_BINARY_DIR}/include/${target})
    # A build tree made when the folder lay higher up holds a link where a folder now goes;
    # it goes first, so that nothing is made inside the source folder it points to.
    set(path ${root})
    string(REPLACE "/" ";" parts ${folder})
    foreach(part IN LISTS parts)
        set(path ${path}/${part})
        if(IS_SYMLINK ${path} AND NOT path STREQUAL "${root}/${folder}")
            file(REMOVE ${path})
        endif()
    endforeach()
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
        target_include_directories(${target} INTERFACE ${root})
    else()
        target_include_directories(${target} PUBLIC ${root})
    endif()
endfunction()
