# tachora_include_folders(TARGET folder...): TARGET and whatever links it see exactly the named
# folders of src/ under their own names ("platform/ui/UIView.h"), and nothing else of src/. Each
# layer names only its own folders; what lies below comes through the libraries it links, so an
# include that points up (a screen area including src/app, the kit including an area) does not
# compile.
function(tachora_include_folders target)
    set(root ${CMAKE_BINARY_DIR}/include/${target})
    foreach(folder IN LISTS ARGN)
        file(MAKE_DIRECTORY ${root})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
    endforeach()
    target_include_directories(${target} PUBLIC ${root})
endfunction()

# A quoted include is looked up next to the including file first, so "../app/X.h" would reach
# any folder whatever the include roots say. Such includes stop the configuration.
function(tachora_forbid_relative_includes)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*.h ${PROJECT_SOURCE_DIR}/src/*.cpp)
    foreach(source IN LISTS sources)
        file(STRINGS ${source} escapes REGEX "^[ \t]*#[ \t]*include[ \t]*\"\\.\\./")
        if(escapes)
            message(FATAL_ERROR "${source}: includes through \"../\", past the layers: ${escapes}")
        endif()
    endforeach()
endfunction()
