/*
 * Defines the one static context object that MDGContext declares, default-constructed.
 */
#include <maya/MDGContext.h>

MDGContext MDGContext::fsNormal;
