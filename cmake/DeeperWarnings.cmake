# Warnings are errors in the project's own code; system headers stay outside.
# GCC 12 reports false overlaps in std::string concatenation at -O3 (-Wrestrict),
# so that one warning is off for GCC. The fuzz build (clang) leaves warnings as
# warnings: the gcc builds enforce them.
function(deeper_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic $<IF:$<BOOL:${DEEPER_FUZZ}>,-Wno-unknown-warning-option,-Werror>
    -Wshadow=local -Wnon-virtual-dtor -Woverloaded-virtual -Wcast-align
    -Wimplicit-fallthrough -Wmissing-declarations
    $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)
endfunction()
