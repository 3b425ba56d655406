# Compiles and links the Windows layer with the mingw-w64 cross compiler; fails on any warning.
if(NOT CXX OR CXX MATCHES "NOTFOUND")
  message(FATAL_ERROR "x86_64-w64-mingw32-g++ not found (package g++-mingw-w64-x86-64)")
endif()
execute_process(
  COMMAND ${CXX} -std=c++20 -Wall -Wextra -Werror -O1 -I${INCLUDE} ${SOURCES} -o ${OUT}
          -static -ldwmapi -ladvapi32 -lshell32 -luser32
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cross build failed:\n${out}${err}")
endif()
