# The engine's folders under src/platform/ and the engine folders each may include. objects/
# uses no other; the root (".", the registration of every folder's types) may use every
# headless folder. The build links each folder's library to exactly these, and the
# engine_layers test fails when a file includes a folder its own does not list here.
set(VANTLE_ENGINE_LAYERS
    "objects:"
    "content:objects"
    "store:objects"
    "services:objects,store"
    "physics:objects,content"
    "navigation:objects,content"
    "interface:objects,content"
    "render:objects,content"
    "motion:objects,content,interface,render"
    "audio:objects,content"
    "render/gl:objects,interface,render"
    ".:objects,content,store,services,physics,navigation,interface,render,motion,audio")

# The library target of an engine folder: platform_objects, platform_render_gl...
function(vantle_engine_target folder out)
  if(folder STREQUAL ".")
    set(${out} vantle_platform PARENT_SCOPE)
  else()
    string(REPLACE "/" "_" name "${folder}")
    set(${out} platform_${name} PARENT_SCOPE)
  endif()
endfunction()
