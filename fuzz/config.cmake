# Configuration documents: the parser and writer round trip, and the secure
# scan behind GetValueV.
devedu_fuzz_target(NAME fuzz_config_ini SOURCES fuzz_config_ini.cc COMPONENTS config)
devedu_fuzz_target(NAME fuzz_config_scan SOURCES fuzz_config_scan.cc COMPONENTS config)
