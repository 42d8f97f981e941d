// Compiled by the layer tests with one library's include roots; HEADER names the header to reach.
#if !__has_include(HEADER)
#error HEADER is not reachable from this library
#endif
