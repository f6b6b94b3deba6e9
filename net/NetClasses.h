#pragma once
// Makes the socket and mail components known to the layout reader, so that
// windows can place them ("object Socket: TAsyncSocket").
void RegisterNetClasses();
