# Turns every sprite picture in DIR (one text file per sprite) into one C++
# source that lists them by resource name, so that the pictures stay easy to
# edit and still live inside the program.
file(GLOB files ${DIR}/*.txt)
list(SORT files)
set(body "// Generated from resources/sprites/*.txt; edit those files, not this one.\n")
string(APPEND body "#include \"resources/sprite_texts.h\"\n\nnamespace resources {\n")
string(APPEND body "const std::vector<SpriteText>& spriteTexts() {\n  static const std::vector<SpriteText> all{\n")
foreach(f ${files})
  get_filename_component(name ${f} NAME_WE)
  file(READ ${f} text)
  string(APPEND body "    {\"${name}\", R\"SPRITE(${text})SPRITE\"},\n")
endforeach()
string(APPEND body "  };\n  return all;\n}\n}  // namespace resources\n")
file(WRITE ${OUT}.tmp "${body}")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${OUT}.tmp ${OUT})
