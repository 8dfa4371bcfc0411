# The art dump tool lands with the artwork.
