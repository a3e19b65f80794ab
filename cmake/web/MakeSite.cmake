message(STATUS "site")
