# Read by ctest after the discovered tests of a sanitized build. A sanitized
# unit runs several times slower, and a few whole units driven at once by
# timed key scripts overload the machine and miss their timings: each such
# test counts as three of ctest's jobs, so that at most two run together.
get_cmake_property(_lists VARIABLES)
list(FILTER _lists INCLUDE REGEX "^test_.*_TESTS$")
foreach(_list IN LISTS _lists)
  foreach(_test IN LISTS ${_list})
    if(_test MATCHES "^[A-Za-z]*(EndToEnd|TwoUnits)\\.|^RecordingSignal\\.")
      set_tests_properties(${_test} PROPERTIES PROCESSORS 3)
    endif()
  endforeach()
endforeach()
