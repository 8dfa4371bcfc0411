# Placeholder until the sound generator lands.
add_custom_target(rimbelo_sounds)
