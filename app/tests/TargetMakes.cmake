# Fails unless the commands that build TARGET in BUILD_DIR (Ninja's plan, whether
# or not they are due) write each of NEEDED ('|'-separated parts of the commands'
# text: the files or folders they make).
#   cmake -DMAKE_PROGRAM=ninja -DBUILD_DIR=build -DTARGET=t -DNEEDED=a|b -P TargetMakes.cmake
execute_process(COMMAND "${MAKE_PROGRAM}" -C "${BUILD_DIR}" -t commands "${TARGET}"
                OUTPUT_VARIABLE commands ERROR_VARIABLE errors RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${MAKE_PROGRAM} -t commands ${TARGET}: ${errors}")
endif()
string(REPLACE "|" ";" needed "${NEEDED}")
set(missing)
foreach(item IN LISTS needed)
  string(FIND "${commands}" "${item}" at)
  if(at EQUAL -1)
    list(APPEND missing "${item}")
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "building ${TARGET} does not make: ${missing}")
endif()
message(STATUS "building ${TARGET} makes: ${needed}")
