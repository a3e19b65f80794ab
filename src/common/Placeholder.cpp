// Keeps every library buildable while some of its folders are still empty.
