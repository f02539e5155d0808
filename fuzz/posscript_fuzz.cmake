# The store demonstration's script reader over the shared library, its
# neighbours in the keyboard task replaced by the target's stand-ins.
add_executable(posscript_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/posscript_fuzz.cpp ${ROOT}/src/ui/t_keyboard_script.cpp)
target_compile_options(posscript_fuzz PRIVATE -fsanitize=fuzzer)
target_link_options(posscript_fuzz PRIVATE -fsanitize=fuzzer)
target_link_libraries(posscript_fuzz PRIVATE tolvex_fuzz_units)
