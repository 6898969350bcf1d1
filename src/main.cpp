// Vantrel: invoices and quotes for a small business, in one desktop window.
#include "app/run.h"

int main() { return vantrel::run(); }
