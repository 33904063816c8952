# The bundle's sounds: effects and music synthesised by effect.sh (sox, lame), and every
# localized word spoken by speak.sh (espeak-ng, lame) from words.tsv. One command per file,
# so a changed recipe or word list remakes only the sounds made from it.

set(sound_dir ${CMAKE_CURRENT_LIST_DIR})
set(bundle_sounds)

set(effect_names
  boxClick.wav zhuchif.mp3 zhushuij.mp3 ejiao.mp3 yangj.mp3 changjinglu.mp3 xiaodaishu.mp3
  niujinai.mp3 niuchicao.mp3 diaoluo.mp3 wenhao.mp3 penshui.mp3 hema.mp3 qingwatiao.mp3
  laohujianshen.mp3 laohuxiaosheng.mp3 lihua.mp3 maobaiyun.mp3 luotuoxishui.mp3 qiefei.mp3
  laoshupax.mp3 mao.mp3 maojiao2.mp3 goujiao.mp3 box_niao.mp3 box_panda.wav box_tuoniao.mp3
  rest_sound.mp3 welcomeBg.mp3 gameBg.mp3 nimbolo.mp3)
foreach(name IN LISTS effect_names)
  add_custom_command(OUTPUT ${APPBOX_BUNDLE_DIR}/${name}
    COMMAND bash ${sound_dir}/effect.sh ${name} ${APPBOX_BUNDLE_DIR}/${name}
    DEPENDS ${sound_dir}/effect.sh
    VERBATIM)
  list(APPEND bundle_sounds ${APPBOX_BUNDLE_DIR}/${name})
endforeach()

# The launch theme's jingles, staged for the theme archive. Other languages fall back to these two.
set(theme_sounds)
foreach(name start_animation_en.mp3 start_animation_zh-Hans.mp3)
  set(file ${APPBOX_STAGING_DIR}/nimbolo.zip/${name})
  add_custom_command(OUTPUT ${file}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${APPBOX_STAGING_DIR}/nimbolo.zip
    COMMAND bash ${sound_dir}/effect.sh ${name} ${file}
    DEPENDS ${sound_dir}/effect.sh
    VERBATIM)
  list(APPEND theme_sounds ${file})
endforeach()

# words.tsv columns: picture, sound, en, zh-Hans, zh-Hant, ja. Traditional Chinese is spoken
# from the simplified text, which the Mandarin voice reads.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/words.tsv)
file(STRINGS ${CMAKE_CURRENT_SOURCE_DIR}/words.tsv word_rows ENCODING UTF-8 REGEX "^[^#]")
set(word_suffixes en cn tw jp)
set(word_voices en-us cmn cmn ja)
set(word_columns 2 3 3 5)
foreach(row IN LISTS word_rows)
  string(REPLACE "\t" ";" cols "${row}")
  list(GET cols 1 sound)
  if(sound STREQUAL "-")
    continue()
  endif()
  foreach(i RANGE 3)
    list(GET word_suffixes ${i} suffix)
    list(GET word_voices ${i} voice)
    list(GET word_columns ${i} column)
    list(GET cols ${column} spoken)
    set(file ${APPBOX_BUNDLE_DIR}/${sound}_${suffix}.mp3)
    add_custom_command(OUTPUT ${file}
      COMMAND bash ${sound_dir}/speak.sh ${voice} ${spoken} ${file}
      DEPENDS ${sound_dir}/speak.sh ${CMAKE_CURRENT_SOURCE_DIR}/words.tsv
      VERBATIM)
    list(APPEND bundle_sounds ${file})
  endforeach()
endforeach()
