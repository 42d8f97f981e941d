# tachora_include_folders(TARGET folder...): TARGET and whatever links it see exactly the named
# folders of src/ under their own names ("platform/ui/UIView.h"), and nothing else of src/. Each
# layer names only its own folders; what lies below comes through the libraries it links, so an
# include that points up (a screen area including src/app, the kit including an area) does not
# compile.
function(tachora_include_folders target)
    set(root ${CMAKE_BINARY_DIR}/include/${target})
    foreach(folder IN LISTS ARGN)
        # A build tree configured before may hold a link where a folder now goes: remove the link
        # itself (never what it points at), or the folder would be made inside the sources.
        set(path ${root})
        string(REPLACE "/" ";" steps ${folder})
        foreach(step IN LISTS steps)
            set(path ${path}/${step})
            if(IS_SYMLINK ${path} AND NOT path STREQUAL "${root}/${folder}")
                file(REMOVE ${path})
            endif()
        endforeach()
        get_filename_component(parent ${root}/${folder} DIRECTORY)
        file(MAKE_DIRECTORY ${parent})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
    endforeach()
    target_include_directories(${target} PUBLIC ${root})
endfunction()

# A quoted include is looked up next to the including file first, and a ".." after an include root
# walks out of the folder that root exposes ("menu/../app/X.h"), so either would reach any folder
# whatever the include roots say. tachora_check_includes.cmake refuses such includes; it runs as a
# step of every build, before anything compiles, so an include added after configuring is caught.
function(tachora_forbid_relative_includes)
    add_custom_target(tachora_include_check
        COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR}/src -P ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake
        COMMENT "Checking that no include walks up with \"..\""
        VERBATIM)
    # Every target of the project links tachora_warnings, and an interface library hands its
    # dependencies on to whatever links it.
    add_dependencies(tachora_warnings tachora_include_check)
endfunction()
