# One varnimo_fuzz_target() per parser of outside input; see CMakeLists.txt.
# Seeds for target <name> may be put in tools/fuzz/seeds/<name>/.
varnimo_fuzz_target(ini SOURCES tools/fuzz/IniFuzz.cpp platform/os/IniDocument.cpp platform/os/CodePages.cpp
                    platform/os/CodePageTables.cpp platform/os/LastError.cpp)
varnimo_fuzz_target(format SOURCES tools/fuzz/FormatFuzz.cpp platform/rtl/Format.cpp platform/rtl/FloatConv.cpp
                    platform/rtl/IntConv.cpp platform/rtl/Conversions.cpp platform/rtl/DateTime.cpp
                    platform/rtl/StrUtils.cpp platform/os/CodePages.cpp platform/os/CodePageTables.cpp
                    platform/os/LastError.cpp)
varnimo_fuzz_target(layout SOURCES tools/fuzz/LayoutFuzz.cpp platform/rtl/ClassRegistry.cpp
  platform/rtl/Collection.cpp platform/rtl/Component.cpp platform/rtl/Filer.cpp platform/rtl/LayoutText.cpp
  platform/rtl/List.cpp platform/rtl/Persistent.cpp platform/rtl/StringCompare.cpp platform/rtl/StringList.cpp
  platform/rtl/Streams.cpp platform/rtl/Strings.cpp
  platform/os/CodePages.cpp platform/os/CodePageTables.cpp platform/os/Folders.cpp platform/os/LastError.cpp)
# moc output away from build-fuzz/fuzz_*, which the smoke run takes for programs.
set_target_properties(fuzz_layout PROPERTIES AUTOGEN_BUILD_DIR ${CMAKE_BINARY_DIR}/autogen/layout)
# Picture readers (BMP, JPEG).
find_package(Qt6 REQUIRED COMPONENTS Gui)
find_package(JPEG REQUIRED)
varnimo_fuzz_target(picture SOURCES tools/fuzz/PictureFuzz.cpp platform/gui/AnsiText.cpp platform/gui/Bitmap.cpp
  platform/gui/Brush.cpp platform/gui/Canvas.cpp platform/gui/Color.cpp platform/gui/DrawText.cpp
  platform/gui/Font.cpp platform/gui/Graphic.cpp platform/gui/GraphicsObject.cpp platform/gui/JpegImage.cpp
  platform/gui/Pen.cpp platform/os/CodePages.cpp platform/os/CodePageTables.cpp platform/os/Folders.cpp
  platform/os/LastError.cpp platform/rtl/ClassRegistry.cpp platform/rtl/Collection.cpp platform/rtl/Component.cpp
  platform/rtl/Filer.cpp platform/rtl/LayoutText.cpp platform/rtl/Persistent.cpp platform/rtl/StringCompare.cpp
  platform/rtl/StringList.cpp platform/rtl/Streams.cpp platform/rtl/Strings.cpp
  LIBS Qt6::Gui JPEG::JPEG)
set_target_properties(fuzz_picture PROPERTIES AUTOGEN_BUILD_DIR ${CMAKE_BINARY_DIR}/autogen/picture)
