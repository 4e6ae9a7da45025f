# The page: index.html and its script beside the program, tavik.js and tavik.wasm, at the top of
# the build tree, to be served as they are (a page cannot load WebAssembly from a file).
add_executable(tavik_web TavikWeb.cpp DisplayChoice.cpp ${CMAKE_CURRENT_BINARY_DIR}/MainDescription.cpp)
target_link_libraries(tavik_web PRIVATE saver forms_web)
set(tavik_web_exports _tavik_start _tavik_pump _tavik_web_screen _tavik_web_key _tavik_web_button
    _tavik_web_move _tavik_web_leave _tavik_web_shown _tavik_web_close _tavik_web_frame _malloc _free)
list(JOIN tavik_web_exports "," tavik_web_exports)
# One module the page makes once (createTavik) and starts the program in as often as it likes;
# memory grows with the canvas, whose pixels are kept twice (drawn, and as the canvas takes them).
target_link_options(tavik_web PRIVATE
  -sENVIRONMENT=web
  -sMODULARIZE=1
  -sEXPORT_NAME=createTavik
  -sALLOW_MEMORY_GROWTH=1
  -sEXPORTED_FUNCTIONS=${tavik_web_exports}
  -sEXPORTED_RUNTIME_METHODS=HEAPU8)
set_target_properties(tavik_web PROPERTIES
  OUTPUT_NAME tavik
  SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
foreach(file index.html tavik-page.js)
  configure_file(web/${file} ${PROJECT_BINARY_DIR}/${file} COPYONLY)
endforeach()
