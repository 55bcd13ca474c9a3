#include "model/net.h"
#include "model/pin.h"

List* Net_GetPinList(Net* net) { return net ? &net->pins : nullptr; }

ListNode* Net_FindPinEntry(Net* net, const Pin* pin)
{
    if (!net || !pin)
        return nullptr;
    for (ListNode* node = net->pins.head; node; node = node->next)
        if (node->data == pin)
            return node;
    return nullptr;
}

void Net_ClearPinEntryNet(ListNode* entry)
{
    if (entry)
        Pin_SetNet(static_cast<Pin*>(entry->data), nullptr);
}

Net* Pin_GetNet(const Pin* pin) { return pin ? pin->net : nullptr; }

void Pin_SetNet(Pin* pin, Net* net)
{
    if (pin)
        pin->net = net;
}

void Pin_RemoveFromNet(Workspace* w, Pin* pin)
{
    Net* net = Pin_GetNet(pin);
    if (!net)
        return;
    if (ListNode* entry = Net_FindPinEntry(net, pin))
        List_Remove(w, &net->pins, entry);
}
