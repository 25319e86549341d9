# Runs the asset generator into a scratch folder and checks that every file it
# writes equals the committed copy, and that data/ holds nothing it no longer makes.
#   cmake -DGENERATOR=quibo-assets -DOUT=scratch -DSOURCE=repo -P check_assets.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND "${GENERATOR}" "${OUT}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "quibo-assets failed (${status})")
endif()

file(GLOB_RECURSE made RELATIVE "${OUT}" "${OUT}/*")
if(NOT made)
  message(FATAL_ERROR "quibo-assets wrote nothing")
endif()
set(stale "")
foreach(f ${made})
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${OUT}/${f}" "${SOURCE}/${f}"
                  RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    list(APPEND stale "${f}")
  endif()
endforeach()
file(GLOB_RECURSE committed RELATIVE "${SOURCE}" "${SOURCE}/data/*")
foreach(f ${committed})
  if(NOT f IN_LIST made)
    list(APPEND stale "${f} (no longer generated)")
  endif()
endforeach()
if(stale)
  message(FATAL_ERROR "assets differ from the generator's output: ${stale}\n"
                      "regenerate: quibo-assets OUTDIR, then copy OUTDIR/data and OUTDIR/res into the repository")
endif()
