include_guard(GLOBAL)

# An older game's demo data, from the calling folder: pictures and bitmap
# fonts drawn from its art.recipe (and shop levels, where it names them),
# a tone for each sound the game plays and silence for the others, its
# music pieces, the manifests and texts from its items/, all packed into
# ARCHIVE in RUN_DIR by the target GAME_data.
#
#   BARE_PICTURES  pictures the game reads as items without an extension
#   LAST_SOUND     the highest sound index of the manifest
#   TONES          sound indices that get a tone
#   STREAMED       sound indices that are streamed music
#   MUSIC          triples: item name, tempo, notes joined by "-"
#   EXTRA_DEPENDS  further inputs of the pictures
#   RECIPES        further recipes drawn before the game's own (a picture
#                  both draw is the game's)
#   PACKS          pairs: a loose image pack written beside the archive in
#                  RUN_DIR, and its drawn pictures joined by spaces (each
#                  entry is named after its picture without the extension)
function(larder_data GAME)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "ARCHIVE;RUN_DIR;LAST_SOUND"
    "BARE_PICTURES;TONES;STREAMED;MUSIC;EXTRA_DEPENDS;RECIPES;PACKS")
  set(items ${CMAKE_CURRENT_BINARY_DIR}/items)
  set(recipes ${arg_RECIPES} ${CMAKE_CURRENT_SOURCE_DIR}/art.recipe)

  set(recipe_saves)
  set(draw_commands)
  foreach(recipe IN LISTS recipes)
    file(STRINGS ${recipe} saves REGEX "^(save|font|shop|bonus|scene) ")
    list(APPEND recipe_saves ${saves})
    list(APPEND draw_commands COMMAND larderart ${recipe} ${items})
  endforeach()
  list(REMOVE_DUPLICATES recipe_saves)
  set(picture_files)
  foreach(line IN LISTS recipe_saves)
    string(REPLACE " " ";" words "${line}")
    list(GET words 0 command)
    if(command STREQUAL "save")
      list(GET words 1 picture)
      list(APPEND picture_files ${items}/${picture})
    elseif(command STREQUAL "shop" OR command STREQUAL "bonus" OR command STREQUAL "scene")
      # A shop level: its scene, manifest and texts (the item pictures come
      # along and are packed with the folder).
      list(GET words 1 shop)
      list(APPEND picture_files ${items}/shop${shop}_scene.png ${items}/Shop${shop} ${items}/shop${shop}.strings)
    else()
      list(GET words 3 strip)
      list(GET words 4 table)
      list(APPEND picture_files ${items}/${strip} ${items}/${table})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES picture_files)
  set(renames)
  foreach(picture IN LISTS arg_BARE_PICTURES)
    list(REMOVE_ITEM picture_files ${items}/${picture}.png)
    list(APPEND picture_files ${items}/${picture})
    list(APPEND renames COMMAND ${CMAKE_COMMAND} -E rename ${items}/${picture}.png ${items}/${picture})
  endforeach()
  add_custom_command(OUTPUT ${picture_files}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${items}
    ${draw_commands}
    ${renames}
    DEPENDS larderart ${recipes} ${arg_EXTRA_DEPENDS}
    COMMENT "Drawing ${GAME}'s pictures")

  set(sound_files)
  set(sound_commands)
  foreach(index RANGE ${arg_LAST_SOUND})
    string(LENGTH "${index}" digits)
    set(name ${index})
    if(digits EQUAL 1)
      set(name 0${index})
    endif()
    if(index IN_LIST arg_STREAMED)
      set(file ${items}/s${name}.ogg)
      list(APPEND sound_commands COMMAND soundgen tune 200 C4 E4 G4 E4 ${file})
    elseif(index IN_LIST arg_TONES)
      set(file ${items}/s${name}.wav)
      math(EXPR hz "300 + ${index} * 10")
      list(APPEND sound_commands COMMAND soundgen tone ${hz} 120 ${file})
    else()
      set(file ${items}/s${name}.wav)
      list(APPEND sound_commands COMMAND soundgen tone 0 40 ${file})
    endif()
    list(APPEND sound_files ${file})
  endforeach()

  # soundgen names its format by the extension; the items have none.
  set(music_files)
  set(music_commands)
  set(music ${arg_MUSIC})
  while(music)
    list(POP_FRONT music item tempo notes)
    string(REPLACE "-" ";" notes "${notes}")
    list(APPEND music_commands COMMAND soundgen tune ${tempo} ${notes} ${items}/${item}.ogg
      COMMAND ${CMAKE_COMMAND} -E rename ${items}/${item}.ogg ${items}/${item})
    list(APPEND music_files ${items}/${item})
  endwhile()
  add_custom_command(OUTPUT ${sound_files} ${music_files}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${items}
    ${sound_commands}
    ${music_commands}
    DEPENDS soundgen
    COMMENT "Making ${GAME}'s sounds")

  file(GLOB source_items CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/items/*)
  set(copied_items)
  foreach(source IN LISTS source_items)
    get_filename_component(item ${source} NAME)
    add_custom_command(OUTPUT ${items}/${item}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${source} ${items}/${item}
      DEPENDS ${source})
    list(APPEND copied_items ${items}/${item})
  endforeach()

  add_custom_command(OUTPUT ${arg_RUN_DIR}/${arg_ARCHIVE}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${arg_RUN_DIR}
    COMMAND resarchive pack ${items} ${arg_RUN_DIR}/${arg_ARCHIVE}
    DEPENDS resarchive ${picture_files} ${sound_files} ${music_files} ${copied_items}
    COMMENT "Packing ${arg_ARCHIVE}")
  set(pack_files)
  set(packs ${arg_PACKS})
  while(packs)
    list(POP_FRONT packs pack pictures)
    string(STRIP "${pictures}" pictures)
    string(REGEX REPLACE "[ \t\r\n]+" ";" pictures "${pictures}")
    get_filename_component(pack_name ${pack} NAME_WE)
    set(pack_folder ${CMAKE_CURRENT_BINARY_DIR}/packs/${pack_name})
    set(pack_pictures)
    foreach(picture IN LISTS pictures)
      list(APPEND pack_pictures ${items}/${picture})
    endforeach()
    add_custom_command(OUTPUT ${arg_RUN_DIR}/${pack}
      COMMAND ${CMAKE_COMMAND} -E rm -rf ${pack_folder}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${pack_folder} ${arg_RUN_DIR}
      COMMAND ${CMAKE_COMMAND} -E copy ${pack_pictures} ${pack_folder}
      COMMAND imgpack pack ${pack_folder} ${arg_RUN_DIR}/${pack}
      DEPENDS imgpack ${pack_pictures}
      COMMENT "Packing ${pack}")
    list(APPEND pack_files ${arg_RUN_DIR}/${pack})
  endwhile()

  string(TOLOWER ${GAME} target)
  add_custom_target(${target}_data ALL DEPENDS ${arg_RUN_DIR}/${arg_ARCHIVE} ${pack_files})
endfunction()
