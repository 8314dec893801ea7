# Builds the opening-book image into brelvin_engine: tools/embed_binary turns
# data/book/public_domain_book.bin into a source file in the build tree that
# defines embedded_book().
set(BOOK_IMAGE_FILE ${CMAKE_CURRENT_LIST_DIR}/../data/book/public_domain_book.bin)
if(NOT EXISTS ${BOOK_IMAGE_FILE})
  message(FATAL_ERROR "Built-in opening book missing: ${BOOK_IMAGE_FILE}")
endif()

add_executable(embed_binary ${CMAKE_CURRENT_LIST_DIR}/../tools/embed_binary.cpp)

set(BOOK_IMAGE_SOURCE ${CMAKE_CURRENT_BINARY_DIR}/book_image.cpp)
add_custom_command(
  OUTPUT ${BOOK_IMAGE_SOURCE}
  COMMAND embed_binary ${BOOK_IMAGE_FILE} ${BOOK_IMAGE_SOURCE} embedded_book
  DEPENDS embed_binary ${BOOK_IMAGE_FILE}
  COMMENT "Embedding the opening-book image"
  VERBATIM)

target_sources(brelvin_engine PRIVATE ${BOOK_IMAGE_SOURCE})
# opening_book.cpp refuses to compile without this, so a build that lost this
# file fails with a clear message instead of a missing symbol at link time.
target_compile_definitions(brelvin_engine PRIVATE BRELVIN_BOOK_IMAGE=1)
