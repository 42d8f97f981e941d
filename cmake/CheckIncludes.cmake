# cmake -DROOT=DIR -P CheckIncludes.cmake
# Fails when a source under DIR has a quoted include with a ".." step: such a path leaves the
# folders that the layer's include roots expose (see Layers.cmake).
file(GLOB_RECURSE sources ${ROOT}/*.h ${ROOT}/*.cpp)
set(found "")
foreach(source IN LISTS sources)
    file(STRINGS ${source} escapes REGEX "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*/)?\\.\\./")
    foreach(escape IN LISTS escapes)
        string(STRIP "${escape}" escape)
        list(APPEND found "${source}: ${escape}")
    endforeach()
endforeach()
if(found)
    list(JOIN found "\n" lines)
    message(FATAL_ERROR "Includes that walk up with \"..\", past the layers:\n${lines}")
endif()
