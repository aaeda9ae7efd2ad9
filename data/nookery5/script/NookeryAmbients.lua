-- The ambient sounds of the locations; the demo has none.
nookery.ambients = {}
