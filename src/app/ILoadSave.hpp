#pragma once

#include <libxml/tree.h>

// Classes read from and written to data files. The node forms read or write
// one element; the file forms open a whole file. Defaults do nothing.
class ILoadSave {
public:
    virtual ~ILoadSave() {}
    virtual void load(const char* path, const char* file) { (void)path; (void)file; }
    virtual void load(xmlDocPtr doc, xmlNodePtr node) { (void)doc; (void)node; }
    virtual void save(const char* path, const char* file) { (void)path; (void)file; }
    virtual void save(xmlDocPtr doc, xmlNodePtr node) { (void)doc; (void)node; }
};
