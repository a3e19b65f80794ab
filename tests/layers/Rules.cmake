# Three layers as cmake/Layers.cmake writes them: the base, a host inside the base's folder, and a
# game on the base.
set(YM_LAYERS base host game)
set(YM_LAYER_base_DIRS base)
set(YM_LAYER_base_BELOW)
set(YM_LAYER_host_DIRS base/host)
set(YM_LAYER_host_BELOW base)
set(YM_LAYER_game_DIRS game)
set(YM_LAYER_game_BELOW base)
