# Everything that comes down the shaft stands out (3:1 or more) from every wall, edge layer and
# level background it crosses, in every skin, and the background's decorations stay faint:
# measured on the art sources and palettes the build draws from.
find_program(PS_PYTHON3 python3)
find_program(PS_RSVG_CONVERT rsvg-convert)
if(PS_PYTHON3 AND PS_RSVG_CONVERT)
  add_test(NAME art.hazard_contrast
    COMMAND ${PS_PYTHON3} ${CMAKE_SOURCE_DIR}/tools/hazard_contrast.py --check --rsvg ${PS_RSVG_CONVERT})
  # The measurement itself: art that has lost its edge, or loud decorations, fail it.
  add_test(NAME art.hazard_contrast_catches
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/art_contrast_test.sh ${PS_PYTHON3} ${CMAKE_SOURCE_DIR}
            ${PS_RSVG_CONVERT} ${CMAKE_BINARY_DIR}/tests/art_contrast)
endif()
