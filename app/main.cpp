// The mockexam entry point; the window arrives with the window layer.
int main() { return 0; }
