# The environment every test runs in. Recorded times are local, so the tests run in a zone that
# is not UTC: a "UTC instead of local time" fault would be invisible there. The C locale keeps
# number and date formatting the same on every machine.
set(TACHORA_TEST_ENVIRONMENT
    QT_QPA_PLATFORM=offscreen
    TZ=Europe/Istanbul
    LC_ALL=C
    LANG=C
    TACHORA_SHARED_DATA=${PROJECT_SOURCE_DIR}/../shared/data)

# tachora_add_test(NAME SOURCES NAME.cpp helper.h LIBS lib1 lib2)
# A QtTest executable run headless by CTest, its file named after the test. Assertions stay on
# in tests whatever the build type. A test whose real cases were all skipped (a shared recording
# or a peer that is absent) is reported as skipped, not as passed (cmake/run-test.sh judges it).
function(tachora_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test tachora_warnings ${ARG_LIBS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_compile_options(${name} PRIVATE -UNDEBUG)
    add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/cmake/run-test.sh $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "${TACHORA_TEST_ENVIRONMENT}"
        SKIP_REGULAR_EXPRESSION "tachora-test: all cases skipped"
        TIMEOUT 300)
endfunction()

# tachora_test_needs_peers(NAME...): these tests skip only when their peers (test servers, an X
# server, gpsfake) are missing. CI installs the peers, so there such a skip fails the run.
function(tachora_test_needs_peers)
    foreach(name IN LISTS ARGN)
        set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT TACHORA_TEST_NEEDS_PEERS=1)
    endforeach()
endfunction()

# tachora_test_keeps_time(NAME...): these tests pace real processes against the clock (gpsfake's
# replay, X input, a relay cut while writes are in flight, a lock's wait), so the suite, run on
# every core, runs no two of them at once.
function(tachora_test_keeps_time)
    set_property(TEST ${ARGN} APPEND PROPERTY RESOURCE_LOCK real_time)
endfunction()

# tachora_add_bench(NAME SOURCES a.cpp LIBS lib1): built with the project, run by hand.
function(tachora_add_bench name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE tachora_warnings ${ARG_LIBS})
endfunction()

# Adds every subfolder of the current folder that has a CMakeLists.txt (one area each).
function(tachora_add_area_folders)
    file(GLOB areas LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
    foreach(area IN LISTS areas)
        if(IS_DIRECTORY ${area} AND EXISTS ${area}/CMakeLists.txt)
            add_subdirectory(${area})
        endif()
    endforeach()
endfunction()
