# The layers, bottom up: each folder and every folder its code may include
# from, besides its own. Includes point only downward. This is the one place
# the rule is written: CMake makes each library's include root from it
# (cmake/TessaryLayers.cmake) and scripts/check-layers.sh reads it as text,
# so keep to plain tessary_layer(<folder> [USES <folder>...]) calls.
#
# relink builds on migration's text rewriting, and its search dialog on the
# review's preview; live, the link to a running OBS Studio, on relink and the
# report; flows, one per feature (open, migrate, pack, unpack, relink), on
# the logic below them and are shared by app and cli, which wire everything
# together; fuzz drives the analysis path as a whole.
tessary_layer(platform)
tessary_layer(core USES platform)
tessary_layer(analysis USES platform core)
tessary_layer(migration USES platform core analysis)
tessary_layer(report USES platform core analysis)
tessary_layer(review USES platform core analysis)
tessary_layer(relink USES platform core analysis migration review)
tessary_layer(live USES platform core analysis migration report review relink)
tessary_layer(flows USES platform core analysis migration report review relink)
tessary_layer(app USES platform core analysis migration report review relink live flows)
tessary_layer(cli USES platform core analysis migration report review relink live flows)
tessary_layer(fuzz USES platform core analysis migration report)
