# Every target of ours links tachora_warnings, so the whole tree is built with one set of warnings
# and stays clean under it.
add_library(tachora_warnings INTERFACE)
target_compile_options(tachora_warnings INTERFACE -Wall -Wextra)
