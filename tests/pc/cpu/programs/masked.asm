; Spins with interrupts off for longer than a timer tick: no tick may arrive
; while IF is clear, and they come once STI allows. Exit code 0 when both
; hold, 1 when a tick arrived while masked, 2 when none came after STI.
        org 100h
        push ds
        mov ax, 40h
        mov es, ax
        cli
        mov bx, [es:6Ch]
        mov cx, 40
.outer: push cx
        mov cx, 0FFFFh
.inner: loop .inner
        pop cx
        loop .outer
        cmp bx, [es:6Ch]
        jne .early
        sti
        mov cx, 40
.wait:  push cx
        mov cx, 0FFFFh
.spin:  loop .spin
        pop cx
        loop .wait
        cmp bx, [es:6Ch]
        je .none
        mov ax, 4C00h
        int 21h
.early: mov ax, 4C01h
        int 21h
.none:  mov ax, 4C02h
        int 21h
