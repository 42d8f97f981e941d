# tachora_add_test(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2)
# A QtTest executable run headless by CTest.
function(tachora_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TACHORA_SHARED_DATA=${PROJECT_SOURCE_DIR}/../shared/data"
        TIMEOUT 300)
endfunction()

# tachora_add_bench(NAME SOURCES a.cpp LIBS lib1): built with the project, run by hand.
function(tachora_add_bench name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
endfunction()

# Adds every subfolder of the current folder that has a CMakeLists.txt (one area each).
function(tachora_add_area_folders)
    file(GLOB areas LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
    foreach(area IN LISTS areas)
        if(IS_DIRECTORY ${area} AND EXISTS ${area}/CMakeLists.txt)
            add_subdirectory(${area})
        endif()
    endforeach()
endfunction()
