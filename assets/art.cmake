# The game's pictures, drawn at build time by tools/artgen (target qx_art).
# Include this file to learn their names; depend on the target qx_art before using them.
set(QX_ART_DIR ${CMAKE_BINARY_DIR}/art)
set(QX_ART_NAMES
  OBJ32_4.bmp OBJ32_4E.bmp OBJ32_1.bmp
  BACKGROUND.bmp INFOWND.bmp QUIBEND.bmp
  DIGITS200.dib ICON256.ico ICON256.png)
set(QX_ART_FILES "")
foreach(name ${QX_ART_NAMES})
  list(APPEND QX_ART_FILES ${QX_ART_DIR}/${name})
endforeach()
