# cmake -DPNGQUANT=... -DSOURCE=picture.png -DTARGET=optimised.png -P OptimisePng.cmake
# Quantises a picture to a palette when that keeps it looking the same (pngquant's quality
# floor of 90, dithered), else ships it as rendered; so does a picture pngquant cannot shrink.
foreach(var PNGQUANT SOURCE TARGET)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "OptimisePng.cmake: ${var} is not set")
  endif()
endforeach()
if(NOT EXISTS "${SOURCE}")
  message(FATAL_ERROR "OptimisePng.cmake: ${SOURCE} does not exist")
endif()
set(tmp "${TARGET}.quant.png")
file(REMOVE "${tmp}")
execute_process(COMMAND "${PNGQUANT}" --quality=90-100 --speed 1 --strip --skip-if-larger --force --output "${tmp}" -- "${SOURCE}"
  RESULT_VARIABLE status ERROR_VARIABLE err)
# 98: it would be larger, 99: it would look different; both keep the picture as rendered.
if(status EQUAL 0 AND EXISTS "${tmp}")
  file(RENAME "${tmp}" "${TARGET}")
elseif(status EQUAL 98 OR status EQUAL 99)
  file(REMOVE "${tmp}")
  file(COPY_FILE "${SOURCE}" "${TARGET}")
else()
  message(FATAL_ERROR "pngquant failed on ${SOURCE} (${status}): ${err}")
endif()
